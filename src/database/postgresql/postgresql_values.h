// Values of PostgreSQL results (text format) as Variants by column type, and Variants as the text
// parameters of a statement.
#pragma once

#include <libpq-fe.h>

#include <optional>
#include <string>

#include "automation/variant.h"

namespace db::postgresql {

// The type OIDs this library reads and binds.
inline constexpr Oid kBoolOid = 16, kInt8Oid = 20, kInt2Oid = 21, kInt4Oid = 23, kTextOid = 25, kFloat4Oid = 700,
                     kFloat8Oid = 701, kBpcharOid = 1042, kVarcharOid = 1043, kDateOid = 1082, kTimestampOid = 1114,
                     kTimestamptzOid = 1184, kNumericOid = 1700, kUnknownOid = 0;
// Not an OID of the server: a smallint column declared with the tinyint domain, read as a Byte.
inline constexpr Oid kTinyintType = 0xFFFFFFFF;

// A cell of a text-format result as the Variant its column type gives (a null as Null).
automation::Variant read_value(const PGresult* result, int row, int column, Oid type);

// A parameter: its type OID and its text (nullopt for NULL). Texts go untyped (as unknown, so they
// take the type of the place they are used in, as literals do); numbers, booleans and dates typed.
struct Parameter {
    Oid type = kUnknownOid;
    std::optional<std::string> text;
};
Parameter parameter_of(const automation::Variant& value);
// For a procedure's arguments: every value untyped, so the function's own parameter types decide.
Parameter untyped_parameter_of(const automation::Variant& value);

}  // namespace db::postgresql
