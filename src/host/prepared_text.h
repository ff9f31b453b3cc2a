// A text a page writes again and again (a text run of a compiled page), converted to UTF-8 once
// when the page is compiled instead of on every request.
#pragma once

#include <string>

namespace host {

constexpr bool is_high_surrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
constexpr bool is_low_surrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

class PreparedText {
public:
    explicit PreparedText(std::u16string text);
    size_t units() const { return units_; }
    const std::string& utf8() const { return utf8_; }
    // The units themselves, kept only for a text that starts with a low or ends with a high
    // surrogate: the bytes of such a text depend on what is written beside it.
    const std::u16string& odd_units() const { return odd_units_; }

private:
    size_t units_;
    std::string utf8_;
    std::u16string odd_units_;
};

}  // namespace host
