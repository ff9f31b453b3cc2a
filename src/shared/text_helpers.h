// The shared module's text helpers: HTML encoding, SQL quoting, digits, repeating and padding.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shared {

std::u16string HTMLEncode(std::u16string_view text);
// Every "'" doubled, for SQL literals.
std::u16string SqlQuote(std::u16string_view text);
// Every "''" back to "'": the display form of a text written for SQL.
std::u16string SqlUnquote(std::u16string_view text);
std::u16string DigitsOnly(std::u16string_view text);
// The key repeated until the result is longer than text; error 5 for an empty key.
std::u16string RepeatToLength(const std::u16string& text, const std::u16string& key);
std::u16string PadLeft(const std::u16string& text, const std::u16string& pad, int16_t width);

}  // namespace shared
