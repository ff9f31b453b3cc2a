/*
 * Shifts each character up by the key character at the same position, writes the sum as two hex
 * digits and then shuffles the digits. Encrypting runs make_hex and then split_info; decrypting
 * undoes them in reverse, with zip_info and then make_str. The key travels by reference and can
 * come back longer to the caller, because key_code doubles it in place.
 */
#include "utilities/encoder.h"

#include "utilities/argument_error.h"

namespace utilities {

namespace {

using automation::decimal;

// The positions of the text and the key in the members' argument lists.
constexpr Argument kText = 0, kKey = 1;
using automation::err::InvalidCall;
using automation::err::TypeMismatch;

// The key character code for a 1-based position, doubling key in place until it is long enough.
int key_code(int16_t position, std::u16string& key, Argument where) {
    if (position < 1) raise_for(where, InvalidCall, u"the key position " + decimal(position) + u" is below 1");
    // Must come before the loop: doubling an empty key never lengthens it, so the loop would not
    // end. Doubling keeps the key's period, so "abc" at position 5 becomes "abcabc" and gives "b".
    if (key.empty()) raise_for(where, InvalidCall, u"the key is empty");
    while (key.size() < static_cast<size_t>(position)) key += key;
    return automation::Asc(key[position - 1]);
}

std::u16string make_hex(const std::u16string& str, std::u16string& key, Argument text, Argument key_where) {
    if (key.empty()) return {};
    int16_t length = length16(text, str.size());
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    std::u16string out;
    out.reserve(2 * static_cast<size_t>(length));
    // The counter is wider than length because a 16-bit one could not step past 32767 to end the
    // loop.
    for (int32_t i = 1; i <= length; ++i) {
        int sum = automation::Asc(str[i - 1]) + key_code(static_cast<int16_t>(i), key, key_where);
        // Two digits per character is what the reading side takes; a larger sum cannot be read back.
        if (sum > 255)
            raise_for(text, InvalidCall,
                      u"character " + decimal(i) + u" shifts to the code " + decimal(sum) + u", outside 0 to 255");
        // "A" (65) under the key character "a" (97) gives 162, written as A2.
        out += hex[sum >> 4];
        out += hex[sum & 0x0F];
    }
    return out;
}

std::u16string make_str(const std::u16string& str, std::u16string& key, Argument text, Argument key_where) {
    if (key.empty()) return {};
    int16_t length = length16(text, str.size());
    std::u16string out;
    out.reserve(static_cast<size_t>(length) / 2 + 1);
    for (int32_t i = 1; i <= length; i += 2) {
        int n = 0;
        // The min lets a text of odd length end in a single digit, read as its own value.
        for (int32_t j = i; j <= std::min<int32_t>(i + 1, length); ++j) {
            int d = automation::hex_digit_value(str[j - 1]);
            if (d < 0) raise_for(text, TypeMismatch, u"character " + decimal(j) + u" is not a hexadecimal digit");
            n = n * 16 + d;
        }
        // Turns the digit position back into the character position make_hex used: i = 1, 3, 5
        // take key positions 1, 2, 3.
        int code = n - key_code(static_cast<int16_t>((i + 1) / 2), key, key_where);
        if (code < 0)
            raise_for(text, InvalidCall,
                      u"characters " + decimal(i) + u" and " + decimal(i + 1) + u" shift to the code " + decimal(code) +
                          u", outside 0 to 255");
        out += automation::Chr(code);
    }
    return out;
}

// "abcde" becomes "acebd".
std::u16string split_info(const std::u16string& str, Argument where, std::u16string_view what = u"the text") {
    int16_t length = length16(where, str.size(), what);
    std::u16string out;
    out.reserve(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; i += 2) out += str[i];
    for (int32_t i = 1; i < length; i += 2) out += str[i];
    return out;
}

std::u16string zip_info(const std::u16string& str, Argument where) {
    int16_t length = length16(where, str.size());
    // The first part holds the extra character when the length is odd. For "acebd" half is 3, so
    // position 2 of the result reads str[3], "b".
    size_t half = (static_cast<size_t>(length) + 1) / 2;
    std::u16string out(static_cast<size_t>(length), u'\0');
    for (int32_t i = 1; i <= length; ++i) out[i - 1] = (i % 2 == 1) ? str[(i + 1) / 2 - 1] : str[half + i / 2 - 1];
    return out;
}

}  // namespace

std::u16string Encoder::fGetKeyMod(int16_t& position, std::u16string& key) {
    // The position is the first argument here, so kText (0) marks it when it is the one at fault.
    return decimal(key_code(position, key, position < 1 ? kText : kKey));
}

std::u16string Encoder::fMakeHex(std::u16string& str, std::u16string& sKey) {
    return make_hex(str, sKey, kText, kKey);
}

std::u16string Encoder::fMakeStr(std::u16string& str, std::u16string& sKey) {
    return make_str(str, sKey, kText, kKey);
}

std::u16string Encoder::fSplitInfo(std::u16string& str) {
    return split_info(str, kText);
}

std::u16string Encoder::fZipInfo(std::u16string& str) {
    return zip_info(str, kText);
}

std::u16string Encoder::fEncrypt(std::u16string& str, std::u16string& sKey) {
    // The hex form is twice as long as str, so a text above 16383 characters overflows the 16-bit
    // count here.
    return split_info(make_hex(str, sKey, kText, kKey), kText, u"its hex form");
}

std::u16string Encoder::fDecrypt(std::u16string& str, std::u16string& sKey) {
    return make_str(zip_info(str, kText), sKey, kText, kKey);
}

}  // namespace utilities
