// The 16-bit limits of the report classes: every reference and position is a 16-bit signed
// integer, and a larger value fails with error 6 (Overflow) naming what it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "automation/variant.h"

namespace reports {

// A database value or argument as a 16-bit reference; what names it in the error.
int16_t reference16(const automation::Variant& value, std::u16string_view what);

}  // namespace reports
