/*
 * Builds an order identifier from OpenSSL random bytes and the current time: the name from
 * GetTempName is upper-cased, joined to the formatted date and stripped of its fixed parts.
 */
#include "utilities/order_number.h"

#include <openssl/rand.h>

#include <array>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"

namespace utilities {

std::u16string GetTempName() {
    std::array<unsigned char, 3> random{};
    if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1)
        automation::raise(automation::err::InvalidCall, u"GetTempName: the system's random number generator failed");
    // Three bytes give 24 bits and the mask keeps 20, exactly five hexadecimal digits; the value
    // 0x00A3F yields "rad00A3F.tmp", leading zeros included.
    const uint32_t value = (uint32_t{random[0]} << 16 | uint32_t{random[1]} << 8 | random[2]) & 0xFFFFF;
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    std::u16string name = u"rad";
    for (int shift = 16; shift >= 0; shift -= 4) name.push_back(kHex[(value >> shift) & 0xF]);
    return name + u".tmp";
}

std::u16string orderNumber::GetOrderId() {
    std::u16string id = automation::UCase(GetTempName()) + automation::format_date(automation::Now());
    for (std::u16string_view removed : {u"RAD", u".TMP", u" ", u"/", u":"}) id = automation::Replace(id, removed, u"");
    return id;
}

}  // namespace utilities
