/*
 * Judges an address by its shape alone and tests flags in a bit mask.
 */
#include "shared/checks.h"

namespace shared {

bool IsValidEmail(const std::u16string& address) {
    if (address.empty()) return false;
    size_t at = address.find(u'@');
    if (at == std::u16string::npos || at == 0) return false;
    if (address.find(u'.', at) == std::u16string::npos) return false;
    size_t ending = address.size() - address.rfind(u'.') - 1;
    return ending == 2 || ending == 3;
}

bool BitIsSet(int16_t mask, int16_t flag) {
    // One common bit is enough: mask 4 with flag 6 is true.
    return (mask & flag) != 0;
}

}  // namespace shared
