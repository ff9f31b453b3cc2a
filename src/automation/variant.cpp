/*
 * Tells numeric values from the rest by stored type alone, so a String "12" or an Empty fails.
 */
#include "automation/variant.h"

namespace automation {

bool Variant::is_numeric_type() const noexcept {
    switch (type()) {
        case VarType::Boolean:
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
        case VarType::Double:
        case VarType::Date: return true;
        default: return false;
    }
}

}  // namespace automation
