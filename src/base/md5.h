// The MD5 digest of a text: the cMD5 class and the report render link both use it.
#pragma once

#include <string>
#include <string_view>

namespace base {

// MD5 of the text's low bytes: each UTF-16 code unit gives the low 8 bits of its code (U+20AC gives
// 0xAC), as stored checksums were made. The result is 32 lower-case hexadecimal digits.
std::u16string md5_hex(std::u16string_view text);

}  // namespace base
