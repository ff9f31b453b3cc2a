/*
 * Converts call arguments from JSON to Variants and Variants back to JSON for printing. The two
 * directions are not exact inverses: a Date goes out as a string and an object as a bracketed
 * label, and either would come back in as a String.
 */
#include "json_variant.h"

#include <limits>

#include "automation/convert.h"
#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/strings.h"

namespace app {

using automation::Variant;

Variant variant_from_json(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null: return Variant::null();
        case nlohmann::json::value_t::boolean: return Variant(value.get<bool>());
        case nlohmann::json::value_t::string: return Variant(automation::from_utf8(value.get<std::string>()));
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: {
            // Tested before the read as int64_t, because an unsigned value can exceed that type
            // too. 3000000000 is above 2147483647 and becomes a Double.
            if (value.is_number_unsigned() &&
                value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return Variant(value.get<double>());
            int64_t n = value.get<int64_t>();
            // Both ends are included: -2147483648 is still a Long, while -2147483649 becomes a
            // Double.
            if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max())
                return Variant(static_cast<int32_t>(n));
            return Variant(static_cast<double>(n));
        }
        case nlohmann::json::value_t::number_float: return Variant(value.get<double>());
        default: break;
    }
    // Reached through the default case, which leaves the switch without returning.
    automation::raise(automation::err::TypeMismatch, u"arrays and objects cannot be passed as arguments");
}

nlohmann::json variant_to_json(const Variant& v) {
    using automation::VarType;
    switch (v.type()) {
        case VarType::Empty:
        case VarType::Null:
        case VarType::Missing: return nullptr;
        case VarType::Boolean: return v.as_bool();
        case VarType::Byte: return v.as_byte();
        case VarType::Integer: return v.as_integer();
        case VarType::Long: return v.as_long();
        case VarType::Double: return v.as_double();
        case VarType::Date: return automation::format_iso(v.as_date());
        case VarType::String: return automation::to_utf8(v.as_string());
        case VarType::Object:
            // An Object variant that holds no object prints as "[object Nothing]", so ClassName is
            // not called on a null pointer.
            return "[object " +
                   (v.as_object() ? automation::to_utf8(v.as_object()->ClassName()) : std::string("Nothing")) + "]";
    }
    // A type without a case above prints as null.
    return nullptr;
}

}  // namespace app
