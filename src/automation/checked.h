// Narrowing with the platform's limits: 16-bit and 32-bit values outside their range raise error 6
// "Overflow" instead of wrapping.
#pragma once

#include <cstdint>
#include <limits>

#include "automation/error.h"

namespace automation {

template <class Int>
Int checked_narrow(int64_t value) {
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) raise(err::Overflow);
    return static_cast<Int>(value);
}

inline int16_t to_int16(int64_t value) {
    return checked_narrow<int16_t>(value);
}
inline int32_t to_int32(int64_t value) {
    return checked_narrow<int32_t>(value);
}

// A 16-bit counter over a text or list: fails with overflow when the size passes 32767.
inline int16_t count16(size_t size) {
    return to_int16(static_cast<int64_t>(size > 0x7FFFFFFF ? 0x7FFFFFFF : size));
}

}  // namespace automation
