// Values between JavaScript and the automation layer (the rules are in js_bridge.h).
#include <cmath>
#include <limits>
#include <vector>

#include "automation/convert.h"
#include "automation/dictionary.h"
#include "host/js_bridge_parts.h"

namespace host::js {

namespace {

bool is_date(duk_context* ctx, duk_idx_t index) {
    // Pushing Date moves everything relative to the top: an index of -1 would then mean Date
    // itself, so it is made absolute first.
    index = duk_normalize_index(ctx, index);
    duk_get_global_string(ctx, "Date");
    bool date = duk_instanceof(ctx, index, -1);
    duk_pop(ctx);
    return date;
}

// Calls the getter with the date as its this value. The index must be absolute, since the getter
// is pushed before the date is duplicated; to_variant normalizes it.
int date_part(duk_context* ctx, duk_idx_t index, const char* getter) {
    duk_get_prop_string(ctx, index, getter);
    duk_dup(ctx, index);
    duk_call_method(ctx, 0);
    int value = duk_get_int(ctx, -1);
    duk_pop(ctx);
    return value;
}

}  // namespace

bool is_ref(duk_context* ctx, duk_idx_t index) {
    // Automation proxies are ruled out before the instanceof test, so only other objects are
    // compared with the stashed Ref constructor.
    if (!duk_is_object(ctx, index) || object_pointer(ctx, index, kObject)) return false;
    index = duk_normalize_index(ctx, index);
    push_stash_value(ctx, kRef);
    bool ref = duk_instanceof(ctx, index, -1);
    duk_pop(ctx);
    return ref;
}

// The .value of the Ref at index.
Variant ref_value(duk_context* ctx, duk_idx_t index) {
    // Converts through to_variant, so a Ref may hold whatever that accepts, and a Ref inside a Ref
    // is unwrapped too.
    duk_get_prop_string(ctx, index, "value");
    Variant inner = to_variant(ctx, -1);
    duk_pop(ctx);
    return inner;
}

// Leaves the stack as it found it and raises TypeMismatch for what has no counterpart. Refs, dates
// and array items come back through here or its helpers, so nested values follow the same rules.
Variant to_variant(duk_context* ctx, duk_idx_t index) {
    index = duk_normalize_index(ctx, index);
    switch (duk_get_type(ctx, index)) {
        case DUK_TYPE_UNDEFINED: return {};
        case DUK_TYPE_NULL: return Variant::null();
        case DUK_TYPE_BOOLEAN: return Variant(static_cast<bool>(duk_get_boolean(ctx, index)));
        case DUK_TYPE_NUMBER: {
            double d = duk_get_number(ctx, index);
            // Whole numbers in the 32-bit range become integers: 3.0 gives 3, while 2147483648 and
            // 0.5 stay doubles. NaN fails the equality test and the infinities fail the range
            // test, so they stay doubles as well.
            if (std::trunc(d) == d && d >= std::numeric_limits<int32_t>::min() &&
                d <= std::numeric_limits<int32_t>::max())
                return Variant(static_cast<int32_t>(d));
            return Variant(d);
        }
        case DUK_TYPE_STRING: return Variant(string_at(ctx, index));
        case DUK_TYPE_OBJECT: {
            if (Object* p = object_pointer(ctx, index, kObject)) return Variant(*p);
            if (is_ref(ctx, index)) return ref_value(ctx, index);
            if (is_date(ctx, index)) {
                // JavaScript counts months from 0 and DateParts from 1, so a getMonth of 2 is
                // passed as 3, March. Milliseconds are not carried over.
                automation::DateParts parts{date_part(ctx, index, "getFullYear"), date_part(ctx, index, "getMonth") + 1,
                                            date_part(ctx, index, "getDate"),     date_part(ctx, index, "getHours"),
                                            date_part(ctx, index, "getMinutes"),  date_part(ctx, index, "getSeconds")};
                return Variant(automation::make_date(parts));
            }
            if (duk_is_array(ctx, index)) {
                std::vector<Variant> items;
                duk_size_t length = duk_get_length(ctx, index);
                // The length is read once, before the loop. A hole reads as undefined and so
                // becomes an Empty item, which keeps later items at their own index; an inner
                // array becomes a nested VariantArray.
                for (duk_size_t i = 0; i < length; ++i) {
                    duk_get_prop_index(ctx, index, static_cast<duk_uarridx_t>(i));
                    items.push_back(to_variant(ctx, -1));
                    duk_pop(ctx);
                }
                return Variant(std::make_shared<automation::VariantArray>(std::move(items)));
            }
            break;
        }
        default: break;
    }
    // Plain objects and functions that matched none of the object cases break out of the switch
    // and end here.
    automation::raise(automation::err::TypeMismatch, u"this JavaScript value cannot be given to a component");
}

// The listed types each leave one value on the stack. Byte, Integer and Long all become plain
// numbers, so their width is lost: a Byte 5 sent back through to_variant returns as a 32-bit
// integer.
void push_variant(duk_context* ctx, const Variant& value) {
    using automation::VarType;
    switch (value.type()) {
        case VarType::Empty:
        case VarType::Missing: duk_push_undefined(ctx); return;
        case VarType::Null: duk_push_null(ctx); return;
        case VarType::Boolean: duk_push_boolean(ctx, value.as_bool()); return;
        case VarType::Byte: duk_push_int(ctx, value.as_byte()); return;
        case VarType::Integer: duk_push_int(ctx, value.as_integer()); return;
        case VarType::Long: duk_push_int(ctx, value.as_long()); return;
        case VarType::Double: duk_push_number(ctx, value.as_double()); return;
        case VarType::String: push_string(ctx, value.as_string()); return;
        case VarType::Date: {
            automation::DateParts p = automation::date_parts(value.as_date());
            duk_get_global_string(ctx, "Date");
            // The month goes back to counting from 0, undoing the + 1 in to_variant. duk_new then
            // replaces the constructor and these six arguments with the new Date.
            for (int part : {p.year, p.month - 1, p.day, p.hour, p.minute, p.second}) duk_push_int(ctx, part);
            duk_new(ctx, 6);
            return;
        }
        case VarType::Object: {
            const Object& object = value.as_object();
            // An object variant may hold no object; the script sees null then, and no proxy is
            // made around an empty reference.
            if (!object) {
                duk_push_null(ctx);
                return;
            }
            // A new proxy is made at each push, so two pushes of one object give script values
            // that are not === to each other.
            push_proxy(ctx, object);
            return;
        }
    }
}

}  // namespace host::js
