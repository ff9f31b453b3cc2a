// Variants to and from JSON, as the call command reads arguments and prints results.
#pragma once

#include <nlohmann/json.hpp>

#include "automation/variant.h"

namespace app {

// A string is String, an integer in 32-bit range Long, any other number Double, true/false Boolean,
// null Null. Arrays and objects are refused with error 13.
automation::Variant variant_from_json(const nlohmann::json& value);
// Empty and Null as null, Date as "yyyy-mm-ddThh:nn:ss", Object as "[object NAME]".
nlohmann::json variant_to_json(const automation::Variant& value);

}  // namespace app
