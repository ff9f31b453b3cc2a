/*
 * Splits url-encoded text into fields first and decodes names and values afterwards, so an escaped
 * "%26" or "%3D" stays data and does not act as a separator. The escapes become bytes in
 * percent_decode, and decode() then reads those bytes as UTF-8.
 */
#include "host/form_data.h"

#include <string>

#include "automation/strings.h"

namespace host {

namespace {

// The value of the two hexadecimal digits at text[at], or -1 when there are not two.
int hex_pair(std::string_view text, size_t at) {
    // Both digits must lie inside the text, so "%4" at the end is no escape.
    if (at + 1 >= text.size()) return -1;
    int high = automation::hex_digit_value(static_cast<unsigned char>(text[at]));
    int low = automation::hex_digit_value(static_cast<unsigned char>(text[at + 1]));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

std::u16string decode(std::string_view text) {
    // One character may span several escapes: "%C3%A9" must become two bytes before it can be read
    // as one letter.
    return automation::from_utf8(percent_decode(text, true));
}

}  // namespace

std::string percent_decode(std::string_view text, bool plus_is_space) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        int escaped = c == '%' ? hex_pair(text, i + 1) : -1;
        // Tests the raw character, so "%2B" still yields a plus sign.
        if (c == '+' && plus_is_space) {
            bytes += ' ';
        } else if (escaped >= 0) {
            bytes += static_cast<char>(escaped);
            // Skips the two digits while the loop's own step passes the "%": "%41" adds the byte
            // 0x41 and moves on by three.
            i += 2;
        } else {
            bytes += c;  // a stray "%" stays as it is
        }
    }
    return bytes;
}

RequestData::Pairs parse_form_urlencoded(std::string_view text) {
    RequestData::Pairs pairs;
    size_t at = 0;
    while (at <= text.size()) {
        size_t amp = text.find('&', at);
        std::string_view field = text.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at);
        // Empty fields, as in "a=1&&b=2" or after a final "&", add no pair.
        if (!field.empty()) {
            // Only the first "=" separates: "a=b=c" gives the name "a" and the value "b=c".
            size_t equals = field.find('=');
            if (equals == std::string_view::npos)
                pairs.emplace_back(decode(field), std::u16string());
            else
                pairs.emplace_back(decode(field.substr(0, equals)), decode(field.substr(equals + 1)));
        }
        if (amp == std::string_view::npos) break;
        at = amp + 1;
    }
    return pairs;
}

}  // namespace host
