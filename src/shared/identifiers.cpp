#include "shared/identifiers.h"

#include <openssl/rand.h>

#include <array>

#include "automation/error.h"

namespace shared {

using automation::raise;
using automation::err::InvalidCall;

std::u16string NewGuidString(const std::u16string& remove) {
    std::array<unsigned char, 16> b{};
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1)
        raise(InvalidCall, u"NewGuidString: the system's random number generator failed");
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    std::u16string guid = u"{";
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) guid += u'-';
        guid += hex[b[i] >> 4];
        guid += hex[b[i] & 0x0F];
    }
    guid += u'}';
    for (char16_t c : remove) std::erase(guid, c);
    return guid;
}

bool IsValidEmail(const std::u16string& address) {
    if (address.empty()) return false;
    size_t at = address.find(u'@');
    if (at == std::u16string::npos || at == 0) return false;
    if (address.find(u'.', at) == std::u16string::npos) return false;
    size_t ending = address.size() - address.rfind(u'.') - 1;
    return ending == 2 || ending == 3;
}

bool BitIsSet(int16_t mask, int16_t flag) {
    return (mask & flag) != 0;
}

std::u16string DigitsOnly(std::u16string_view text) {
    std::u16string digits;
    for (char16_t c : text)
        if (c >= u'0' && c <= u'9') digits += c;
    return digits;
}

std::u16string RepeatToLength(const std::u16string& text, const std::u16string& key) {
    if (key.empty()) raise(InvalidCall, u"RepeatToLength: the key is empty");
    std::u16string repeated;
    repeated.reserve(text.size() + key.size());
    do repeated += key;
    while (repeated.size() <= text.size());
    return repeated;
}

std::u16string PadLeft(const std::u16string& text, const std::u16string& pad, int16_t width) {
    if (text.size() >= static_cast<size_t>(width < 0 ? 0 : width)) return text;
    if (pad.empty()) raise(InvalidCall, u"PadLeft: the pad character is empty");
    std::u16string padded = text;
    while (padded.size() < static_cast<size_t>(width)) padded.insert(0, pad);
    return padded;
}

}  // namespace shared
