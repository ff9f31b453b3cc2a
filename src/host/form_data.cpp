#include "host/form_data.h"

#include <string>

#include "automation/strings.h"

namespace host {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::u16string decode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
            bytes += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
            i += 2;
        } else {
            bytes += c;  // a stray "%" stays as it is
        }
    }
    return automation::from_utf8(bytes);
}

}  // namespace

RequestData::Pairs parse_form_urlencoded(std::string_view text) {
    RequestData::Pairs pairs;
    size_t at = 0;
    while (at <= text.size()) {
        size_t amp = text.find('&', at);
        std::string_view field = text.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at);
        if (!field.empty()) {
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
