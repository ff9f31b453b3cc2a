// The character cipher with a caller's key, written as shuffled hexadecimal digits (Encoder).
#pragma once

#include <cstdint>
#include <string>

namespace utilities {

class Encoder {
public:
    // The decimal code of key's character at position; key is doubled in place until it reaches it.
    std::u16string fGetKeyMod(int16_t& position, std::u16string& key);
    // Two upper-case hexadecimal digits per character of str shifted up by sKey; empty for an empty key.
    std::u16string fMakeHex(std::u16string& str, std::u16string& sKey);
    // The text of a hex form made by fMakeHex with the same key; empty for an empty key.
    std::u16string fMakeStr(std::u16string& str, std::u16string& sKey);
    // The characters at odd positions, then those at even positions.
    std::u16string fSplitInfo(std::u16string& str);
    // The inverse of fSplitInfo.
    std::u16string fZipInfo(std::u16string& str);
    std::u16string fEncrypt(std::u16string& str, std::u16string& sKey);
    std::u16string fDecrypt(std::u16string& str, std::u16string& sKey);
};

}  // namespace utilities
