/*
 * Cuts declared column types down to lower-case base names, which the type tests compare exactly,
 * and picks the Variant for whole numbers.
 */
#include "database/column_types.h"

#include <limits>

namespace db {

std::u16string base_type_name(const char* declared) {
    if (!declared) return {};
    std::u16string name;
    // Stops at the first parenthesis or space, so "DECIMAL (10,2)" gives "decimal".
    for (const char* p = declared; *p && *p != '(' && *p != ' '; ++p)
        name += static_cast<char16_t>(*p >= 'A' && *p <= 'Z' ? *p + 32 : *p);
    return name;
}

bool is_datetime_type(std::u16string_view type) {
    return type == u"datetime" || type == u"smalldatetime" || type == u"date" || type == u"datetime2";
}

bool is_text_type(std::u16string_view type) {
    return type == u"varchar" || type == u"nvarchar" || type == u"char" || type == u"nchar" || type == u"text" ||
           type == u"ntext";
}

automation::Variant whole_number(int64_t v) {
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
        return automation::Variant(static_cast<int32_t>(v));
    // 2147483648 is the first positive value to land here; beyond 2^53 a Double may round.
    return automation::Variant(static_cast<double>(v));
}

}  // namespace db
