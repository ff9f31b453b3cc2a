// Declared column types as both back ends and the translation read them, and the Variant a whole
// number of any column becomes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "automation/variant.h"

namespace db {

// The declared type in lower case without its length: "varchar(50)" gives "varchar"; nullptr
// (an expression) gives "".
std::u16string base_type_name(const char* declared_type);
bool is_datetime_type(std::u16string_view base_type);
bool is_text_type(std::u16string_view base_type);

// Long when the value fits in 32 bits, Double beyond.
automation::Variant whole_number(int64_t value);

}  // namespace db
