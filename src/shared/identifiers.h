// Identifiers and small checks shared by the components.
#pragma once

#include <cstdint>
#include <string>

namespace shared {

// A new random GUID in registry form ("{XXXXXXXX-XXXX-...}"), with every character of remove deleted.
std::u16string NewGuidString(const std::u16string& remove = {});
bool IsValidEmail(const std::u16string& address);
bool BitIsSet(int16_t mask, int16_t flag);
std::u16string DigitsOnly(std::u16string_view text);
// The key repeated until the result is longer than text; error 5 for an empty key.
std::u16string RepeatToLength(const std::u16string& text, const std::u16string& key);
std::u16string PadLeft(const std::u16string& text, const std::u16string& pad, int16_t width);

}  // namespace shared
