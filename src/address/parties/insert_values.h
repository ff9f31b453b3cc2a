// The value rules of the party inserts: each gives one value of a VALUES list followed by ", ".
#pragma once

#include <cstdint>
#include <string>

#include "automation/variant.h"

namespace contacts::parties {

// "'text', " with apostrophes doubled; "null, " for an empty text.
std::u16string text_value(const std::u16string& text);
// "n, " for 1 or more; "null, " otherwise (keys and lookup values below 1 mean "not given").
std::u16string number_value(int32_t number);
// "'Y', " for exactly "Y" (letter case counts); "null, " otherwise.
std::u16string flag_value(const std::u16string& flag);
// The key an insert returned: its identity as a number, 0 when the insert failed.
int32_t new_key(const automation::Variant& identity);

}  // namespace contacts::parties
