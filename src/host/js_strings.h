// Text between the JavaScript engine and the library. The engine keeps strings as CESU-8 (each
// UTF-16 unit of a surrogate pair encoded on its own), which plain UTF-8 decoding would reject.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Engine text (CESU-8 or UTF-8) to UTF-16; a malformed byte becomes U+FFFD.
std::u16string from_engine(std::string_view text);
// UTF-16 to engine text: every unit on its own, so JavaScript sees the same units and lengths.
std::string to_engine(std::u16string_view text);
// The same into out (replacing what it held), so a caller can reuse one buffer.
void to_engine(std::u16string_view text, std::string& out);

}  // namespace host
