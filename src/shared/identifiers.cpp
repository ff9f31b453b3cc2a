/*
 * Builds a random version 4 GUID in upper case with braces and hyphens, then strips the characters
 * the caller does not want.
 */
#include "shared/identifiers.h"

#include <openssl/rand.h>

#include <array>

#include "automation/error.h"

namespace shared {

using automation::raise;
using automation::err::InvalidCall;

std::u16string NewGuidString(const std::u16string& remove) {
    std::array<unsigned char, 16> b{};
    if (RAND_bytes(b.data(), static_cast<int>(b.size())) != 1)
        raise(InvalidCall, u"NewGuidString: the system's random number generator failed");
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    std::u16string guid = u"{";
    for (size_t i = 0; i < b.size(); ++i) {
        // Hyphens before these bytes give groups of 8, 4, 4, 4 and 12 digits.
        if (i == 4 || i == 6 || i == 8 || i == 10) guid += u'-';
        guid += hex[b[i] >> 4];
        guid += hex[b[i] & 0x0F];
    }
    guid += u'}';
    // Each character of remove is erased wherever it occurs: "{}-" leaves the 32 digits alone.
    for (char16_t c : remove) std::erase(guid, c);
    return guid;
}

}  // namespace shared
