// How a value of the duplicate search is written into the statement, by the column's type in the
// database's catalogue.
#pragma once

#include <string>

#include "dedupe/column_key.h"

namespace duplicates {

// The column's data type in lower case, read from information_schema.columns through
// GetSingleValue with connection_string; error 5 when the catalogue does not list the column.
std::u16string column_type(const ColumnKey& key, const std::u16string& connection_string);

// Numeric types: the value as a number, "NULL" when empty (error 13 when it is not a number);
// text and date-time types: the value quoted. Any other type: error 5, before the statement runs.
std::u16string column_value(const ColumnKey& key, const std::u16string& value, const std::u16string& type);

}  // namespace duplicates
