// Narrowing with the platform's limits: 16-bit and 32-bit values outside their range raise error 6
// "Overflow" instead of wrapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "automation/error.h"
#include "automation/strings.h"

namespace automation {

template <class Int>
Int checked_narrow(int64_t value) {
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) raise(err::Overflow);
    return static_cast<Int>(value);
}

inline int16_t to_int16(int64_t value) {
    return checked_narrow<int16_t>(value);
}

// The size of a text or list as a 16-bit count, as the platform's 16-bit counters and positions
// keep it: error 6 "Overflow" past 32767. what, when given, names the text or list in the error
// and items says what it holds ("the report's page instances holds 40000 items, ...").
inline int16_t count16(size_t size, std::u16string_view what = {}, std::u16string_view items = u"items") {
    if (size <= static_cast<size_t>(std::numeric_limits<int16_t>::max())) return static_cast<int16_t>(size);
    if (what.empty()) raise(err::Overflow);
    raise(err::Overflow, std::u16string(what) + u" holds " + decimal(static_cast<int64_t>(size)) + u" " +
                             std::u16string(items) + u", more than a 16-bit count can hold (32767)");
}

}  // namespace automation
