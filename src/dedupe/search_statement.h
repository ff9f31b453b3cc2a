// The SELECT of the duplicate search: the tables of the column keys joined onto member under
// aliases a0, a1, ..., one equality condition per column, each value written by the column's type.
#pragma once

#include <string>

#include "automation/dictionary.h"

namespace duplicates {

// columns: lower-case keys table.column (already checked) with the values to match. Each column's
// type is read from the catalogue through GetSingleValue with connection_string.
std::u16string search_statement(const automation::Dictionary& columns, const std::u16string& connection_string);

}  // namespace duplicates
