/*
 * Turns a search value into SQL text that suits its column. column_type asks the database's
 * catalogue for the type, and column_value uses that answer to choose between a number, NULL and a
 * quoted literal. Values that do not fit, and types in neither list, raise an error instead of
 * reaching the statement.
 */
#include "dedupe/column_value.h"

#include <array>
#include <cmath>
#include <string_view>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "shared/db_helpers.h"
#include "shared/sql_literals.h"

namespace duplicates {

namespace {

constexpr std::array<std::u16string_view, 9> kNumberTypes = {u"int",     u"smallint", u"decimal", u"float", u"numeric",
                                                             u"tinyint", u"bit",      u"image",   u"real"};
// datetime belongs here because its values are written as quoted text, with no check that they are
// dates.
constexpr std::array<std::u16string_view, 5> kTextTypes = {u"varchar", u"char", u"datetime", u"nvarchar", u"text"};

template <size_t N>
bool is_one_of(const std::array<std::u16string_view, N>& types, std::u16string_view type) {
    for (std::u16string_view t : types)
        if (t == type) return true;
    return false;
}

std::u16string column_name(const ColumnKey& key) {
    return key.table + u"." + key.column;
}

// A number as a SQL literal: whole numbers in decimal, others as the platform writes doubles.
std::u16string number_literal(const ColumnKey& key, const std::u16string& value) {
    const std::optional<double> number = automation::parse_number(value);
    if (!number || !std::isfinite(*number))
        automation::raise(automation::err::TypeMismatch, u"the value '" + value + u"' for the numeric column " +
                                                             column_name(key) + u" is not a number");
    // Below 9.0e15 a double holds whole numbers exactly and the cast to int64_t cannot overflow.
    // So 12.0 is written through the integer path, while 12.5 and larger magnitudes go to
    // format_double.
    if (std::trunc(*number) == *number && std::fabs(*number) < 9.0e15)
        return sql::number(static_cast<int64_t>(*number));
    return automation::format_double(*number);
}

}  // namespace

std::u16string column_type(const ColumnKey& key, const std::u16string& connection_string) {
    const automation::Variant type =
        shared::GetSingleValue(u"SELECT data_type FROM information_schema.columns WHERE table_name = " +
                                   sql::text(key.table) + u" AND column_name = " + sql::text(key.column),
                               connection_string);
    // Any result that is not a string is taken to mean that the catalogue does not list the
    // column.
    if (!type.is_string())
        automation::raise(automation::err::InvalidCall, u"the database has no column " + column_name(key));
    // The type lists are in lower case and compared exactly, so column_value relies on this
    // conversion.
    return automation::LCase(type.as_string());
}

std::u16string column_value(const ColumnKey& key, const std::u16string& value, const std::u16string& type) {
    // An empty value becomes NULL only for the numeric types; for a text column it stays an empty
    // quoted literal.
    if (is_one_of(kNumberTypes, type)) return value.empty() ? std::u16string(u"NULL") : number_literal(key, value);
    if (is_one_of(kTextTypes, type)) return sql::text(value);
    automation::raise(automation::err::InvalidCall, u"the column " + column_name(key) + u" has the type '" + type +
                                                        u"', which the search cannot compare");
}

}  // namespace duplicates
