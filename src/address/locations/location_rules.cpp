/*
 * Settles what an address needs before its rows are written: quoted text, display name, country,
 * and the main and invoice flags. Both flag rules first count the owner's rows through key_of,
 * then hand their result back by changing the caller's variable.
 */
#include "address/locations/location_rules.h"

#include "address/builders/address_name.h"
#include "automation/convert.h"
#include "automation/strings.h"
#include "shared/db_helpers.h"
#include "shared/sql_literals.h"

namespace contacts::locations {

std::u16string quoted_trimmed(const std::u16string& value) {
    return sql::text(automation::Trim(value));
}

// Null, empty, Boolean and empty-string values give 0 before CLng is reached, so it converts only
// what has content.
int32_t key_of(const automation::Variant& value) {
    if (value.is_null() || value.is_empty() || value.type() == automation::VarType::Boolean) return 0;
    if (value.is_string() && value.as_string().empty()) return 0;
    return automation::CLng(value);
}

std::u16string country_query(int32_t country_ref) {
    return u"SELECT lookup_full_desc FROM lookup WHERE lookup_ref = " + sql::number(country_ref);
}

void complete_address(AddressFields& fields) {
    if (fields.Display.empty())
        fields.Display = builders::DisplayAddressName(fields.Address1, fields.Town, fields.County);
    if (fields.CountryRef > 0)
        fields.Country = automation::text_or_empty(shared::LookupValue(country_query(fields.CountryRef)));
}

void apply_main_rule(const OwnerKind& kind, int32_t owner, std::u16string& Main) {
    const std::u16string mains = u"SELECT count(*) FROM " + std::u16string(kind.table) +
                                 u" WHERE main_location = 'Y' and  " + std::u16string(kind.owner) + u" = " +
                                 sql::number(owner);
    if (key_of(shared::GetSingleValue(mains)) == 0) Main = u"Y";
    // The match is exact: "y" ends as "Null" when the owner already has a main link.
    if (Main == u"Y") {
        // Has to run before the caller writes its link, or it would clear that new flag too.
        shared::ExecuteSql(u"UPDATE " + std::u16string(kind.table) + u" SET main_location = NULL WHERE " +
                           std::u16string(kind.owner) + u" = " + sql::number(owner));
        Main = u"'Y'";
    } else {
        Main = u"Null";
    }
}

bool invoice_rule(const OwnerKind& kind, int32_t owner, bool& IsInvoiceAddress) {
    const std::u16string without_invoice = u"SELECT count(*) FROM member WHERE " + std::u16string(kind.member) +
                                           u" = " + sql::number(owner) + u" AND invoice_location IS NULL";
    // The flag is only ever raised: a count of 2 makes it true, a count of 0 leaves the caller's
    // choice.
    if (key_of(shared::GetSingleValue(without_invoice)) > 0) IsInvoiceAddress = true;
    return IsInvoiceAddress;
}

}  // namespace contacts::locations
