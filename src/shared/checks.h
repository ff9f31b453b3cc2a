// Small checks of values the components are given.
#pragma once

#include <cstdint>
#include <string>

namespace shared {

// An "@" after the first character, a "." after it, and two or three characters after the last ".".
bool IsValidEmail(const std::u16string& address);
bool BitIsSet(int16_t mask, int16_t flag);

}  // namespace shared
