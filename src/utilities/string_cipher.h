// The additive character cipher: each character's Windows-1252 code is shifted by the code of the key
// character at the same position.
#pragma once

#include <string>
#include <string_view>

#include "utilities/argument_error.h"

namespace utilities {

enum class Shift { Up = 1, Down = -1 };

// The text with character i shifted by key character i (key at least as long as the text). A text past
// 32767 characters overflows; a shifted code outside 0 to 255 is error 5.
std::u16string shift_text(std::u16string_view text, std::u16string_view key, Shift direction, Argument where);

// The component cipher: the component key repeated past the text's length.
std::u16string encrypt_with_component_key(const std::u16string& text, Argument where);
std::u16string decrypt_with_component_key(const std::u16string& text, Argument where);

}  // namespace utilities
