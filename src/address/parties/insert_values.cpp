#include "address/parties/insert_values.h"

#include "automation/convert.h"
#include "automation/strings.h"
#include "shared/sql_literals.h"

namespace contacts::parties {

std::u16string text_value(const std::u16string& text) {
    return sql::text_or_null(text) + u", ";
}

std::u16string number_value(int32_t number) {
    return sql::key_or_null(number) + u", ";
}

std::u16string flag_value(const std::u16string& flag) {
    return flag == u"Y" ? u"'Y', " : u"null, ";
}

int32_t new_key(const automation::Variant& identity) {
    // A failed insert gives false; a null identity (no row inserted) is no key either.
    if (identity.is_null() || identity.is_empty()) return 0;
    return automation::CLng(identity);
}

}  // namespace contacts::parties
