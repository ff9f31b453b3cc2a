#include "address/parties/insert_values.h"

#include "automation/convert.h"
#include "automation/strings.h"
#include "shared/text_helpers.h"

namespace contacts::parties {

std::u16string text_value(const std::u16string& text) {
    if (text.empty()) return u"null, ";
    return u"'" + shared::SqlQuote(text) + u"', ";
}

std::u16string number_value(int32_t number) {
    if (number < 1) return u"null, ";
    return automation::decimal(number) + u", ";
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
