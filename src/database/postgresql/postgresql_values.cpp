/*
 * Converts in both directions between libpq's text format and Variants. Reading picks the
 * conversion by the column's type OID, and a type with no case of its own comes back as text.
 * Binding picks the OID and the text by the Variant's type; the untyped form reuses that result
 * and replaces only the OID.
 */
#include "database/postgresql/postgresql_values.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "automation/convert.h"
#include "automation/strings.h"
#include "database/column_types.h"
#include "database/datetime_text.h"

namespace db::postgresql {

using automation::Variant;
using automation::VarType;

Variant read_value(const PGresult* result, int row, int column, Oid type) {
    // Tested first because PQgetvalue gives an empty string for a null too, which would then read
    // as empty text or 0.
    if (PQgetisnull(result, row, column)) return Variant::null();
    const char* text = PQgetvalue(result, row, column);
    const std::string_view s(text, static_cast<size_t>(PQgetlength(result, row, column)));
    switch (type) {
        case kBoolOid: return Variant(s == "t");
        case kInt2Oid: return Variant(static_cast<int16_t>(std::strtol(text, nullptr, 10)));
        case kTinyintType: return Variant(static_cast<uint8_t>(std::strtol(text, nullptr, 10)));
        case kInt4Oid: return Variant(static_cast<int32_t>(std::strtol(text, nullptr, 10)));
        case kInt8Oid: return whole_number(std::strtoll(text, nullptr, 10));
        case kFloat4Oid:
        case kFloat8Oid:
        case kNumericOid: return Variant(std::strtod(text, nullptr));
        case kDateOid:
        case kTimestampOid: {
            // Date text that the parser does not take is returned as a string below instead of
            // raising an error.
            if (auto d = parse_datetime_text(automation::ascii(s))) return Variant(*d);
            return Variant(automation::from_utf8(s));
        }
        default: {
            std::u16string out;
            if (automation::assign_if_ascii(out, s)) return Variant(std::move(out));
            return Variant(automation::from_utf8(s));
        }
    }
}

Parameter parameter_of(const Variant& v) {
    switch (v.type()) {
        case VarType::Empty:
        case VarType::Null: return {};
        case VarType::Boolean: return {kBoolOid, v.as_bool() ? "true" : "false"};
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long: return {kInt4Oid, std::to_string(automation::CLng(v))};
        case VarType::Double: {
            char buffer[32];
            // Seventeen significant digits bring any finite double back unchanged: 0.1 goes out as
            // 0.10000000000000001. The longest such text has 24 characters, so 32 bytes hold it.
            std::snprintf(buffer, sizeof buffer, "%.17g", v.as_double());
            return {kFloat8Oid, buffer};
        }
        case VarType::Date: return {kTimestampOid, automation::to_utf8(format_stored_datetime(v.as_date()))};
        default: return {kUnknownOid, automation::to_utf8(automation::CStr(v))};
    }
}

Parameter untyped_parameter_of(const Variant& v) {
    Parameter p = parameter_of(v);
    p.type = kUnknownOid;
    return p;
}

}  // namespace db::postgresql
