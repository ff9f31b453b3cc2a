// The MD5 digest of a text (cMD5).
#pragma once

#include <string>
#include <string_view>

namespace utilities {

// MD5 of the text's low bytes: each UTF-16 code unit gives the low 8 bits of its code (U+20AC gives
// 0xAC), as stored checksums were made. The result is 32 lower-case hexadecimal digits.
std::u16string md5_hex(std::u16string_view text);

class cMD5 {
public:
    std::u16string md5(std::u16string& sMessage) { return md5_hex(sMessage); }
};

}  // namespace utilities
