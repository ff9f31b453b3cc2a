// A new location and its first link: the location row, the main-address rule, the link row and,
// for individuals and organisations, the invoice-address rule.
#include "address/locations/locations.h"
#include "address/parties/insert_values.h"
#include "automation/strings.h"
#include "shared/db_helpers.h"
#include "shared/sql_literals.h"

namespace contacts::locations {

namespace {

// One text value of the location insert: "'value', " trimmed (the postcode upper-cased), or
// "null, " for an empty argument. A value of blanks is not empty: it is written as ''.
std::u16string location_value(const std::u16string& value, bool upper = false) {
    if (value.empty()) return u"null, ";
    return (upper ? automation::UCase(quoted_trimmed(value)) : quoted_trimmed(value)) + u", ";
}

std::u16string location_insert(const AddressFields& f) {
    std::u16string sql =
        u"INSERT INTO LOCATION (display_name, address1, address2, address3, town, county, postcode, country, "
        u"country_ref, region1, region2) VALUES (";
    for (const std::u16string* text :
         {static_cast<const std::u16string*>(&f.Display), &f.Address1, &f.Address2, &f.Address3, &f.Town, &f.County})
        sql += location_value(*text);
    sql += location_value(f.Postcode, true);
    sql += location_value(f.Country);
    sql += sql::key_or_null(f.CountryRef) + u", ";
    sql += sql::key_or_null(f.Region1) + u", ";
    sql += sql::key_or_null(f.Region2) + u")";
    return sql;
}

std::u16string link_insert(const OwnerKind& kind, int32_t owner, const AddressFields& f, int32_t location,
                           uint8_t edit_link) {
    std::u16string sql = u"INSERT INTO " + std::u16string(kind.table) + u" (" + std::u16string(kind.owner) +
                         std::u16string(kind.after_owner) +
                         u"differentiator, type, location_ref, valid_from, main_location, edit_link, comments) "
                         u"VALUES (";
    sql += sql::number(owner) + u", " + quoted_trimmed(f.Differentiator) + u", " + sql::number(f.AddressType) + u", " +
           sql::number(location) + u", " + u"getdate(), " + f.Main + u", " + sql::number(edit_link) + u", ";
    sql += f.Comments.empty() ? u"NULL)" : sql::text(f.Comments) + u")";
    return sql;
}

}  // namespace

int32_t insert_address(const AddressContext& c, const OwnerKind& kind, int32_t owner, AddressFields f,
                       uint8_t& EditLink, bool* IsInvoiceAddress, shared::StepTrace* steps) {
    auto at = [steps](std::u16string_view step) {
        if (steps) steps->at(step);
    };
    at(u"1");
    complete_address(f);
    const std::u16string location_sql = location_insert(f);
    if (EditLink != 0) EditLink = 1;

    at(u"2");
    const int32_t location = parties::new_key(shared::InsertAndGetIdentity(location_sql));
    if (location == 0) {
        // Refused: no link and no member row may refer to a location that was never stored.
        c.LastSql = location_sql;
        return 0;
    }

    at(u"3");
    apply_main_rule(kind, owner, f.Main);

    at(u"4");
    const std::u16string link_sql = link_insert(kind, owner, f, location, EditLink);
    shared::ExecuteSql(link_sql);

    at(u"5");
    if (IsInvoiceAddress && invoice_rule(kind, owner, *IsInvoiceAddress))
        shared::ExecuteSql(u"UPDATE member SET receipt_location = " + sql::number(location) + u", invoice_location = " +
                           sql::number(location) + u" WHERE " + std::u16string(kind.member) + u" = " +
                           sql::number(owner));

    at(u"6");
    c.LastSql = link_sql;
    return location;
}

}  // namespace contacts::locations
