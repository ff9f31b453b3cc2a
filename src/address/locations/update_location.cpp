// Rewrites an address: every column of the location row and, when a link is named, the owner's
// link row, built as one batch of statements and run at once.
#include "address/locations/locations.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "shared/db_helpers.h"
#include "shared/debug_convention.h"
#include "shared/sql_literals.h"

namespace contacts::locations {

namespace {

// "column = 'value', " trimmed (upper-cased for the postcode), or "column = null, ".
std::u16string text_assignment(std::u16string_view column, const std::u16string& value, bool upper = false) {
    const std::u16string text(column);
    if (value.empty()) return text + u" = null, ";
    return text + u" = " + (upper ? automation::UCase(quoted_trimmed(value)) : quoted_trimmed(value)) + u", ";
}

std::u16string number_assignment(std::u16string_view column, int32_t value) {
    return std::u16string(column) + u" = " + sql::key_or_null(value) + u", ";
}

// "column = GetDate(), " for the current time (any letter case), else the date text quoted as given.
std::u16string date_assignment(std::u16string_view column, const std::u16string& value) {
    if (sql::is_now(value)) return std::u16string(column) + u" = GetDate(), ";
    return std::u16string(column) + u" = " + sql::text(value) + u", ";
}

void drop_trailing_separator(std::u16string& sql) {
    sql.resize(sql.size() - 2);
}

std::u16string location_update(const AddressFields& f, int32_t location) {
    std::u16string sql = u"UPDATE location SET ";
    sql += text_assignment(u"display_name", f.Display);
    sql += text_assignment(u"address1", f.Address1);
    sql += text_assignment(u"address2", f.Address2);
    sql += text_assignment(u"address3", f.Address3);
    sql += text_assignment(u"town", f.Town);
    sql += text_assignment(u"county", f.County);
    sql += text_assignment(u"postcode", f.Postcode, true);
    sql += text_assignment(u"country", f.Country);
    sql += number_assignment(u"country_ref", f.CountryRef);
    sql += number_assignment(u"region1", f.Region1);
    sql += number_assignment(u"region2", f.Region2);
    drop_trailing_separator(sql);
    return sql + u" WHERE location_ref = " + sql::number(location) + u"\r\n";
}

std::u16string link_update(const OwnerKind& kind, int32_t link, const AddressFields& f, const std::u16string& ValidFrom,
                           const std::u16string& ValidTo) {
    std::u16string sql = u"UPDATE " + std::u16string(kind.table) + u" SET ";
    if (f.AddressType > 0) sql += u"type = " + sql::number(f.AddressType) + u", ";
    sql += f.Differentiator.empty() ? u"differentiator = null, "
                                    : u"differentiator = " + quoted_trimmed(f.Differentiator) + u", ";
    sql += u"main_location = " + f.Main + u", ";
    if (!ValidFrom.empty()) sql += date_assignment(u"valid_from", ValidFrom);
    if (!ValidTo.empty()) sql += date_assignment(u"valid_to", ValidTo);
    sql += f.Comments.empty() ? u"comments = null, " : u"comments = " + quoted_trimmed(f.Comments) + u", ";
    drop_trailing_separator(sql);
    return sql + u" WHERE " + std::u16string(kind.key) + u" = " + sql::number(link);
}

// "SELECT column FROM table WHERE key = link": the link row's owner or location.
std::u16string link_column_query(const OwnerKind& kind, std::u16string_view column, int32_t link) {
    return u"SELECT " + std::u16string(column) + u" FROM " + std::u16string(kind.table) + u" WHERE " +
           std::u16string(kind.key) + u" = " + sql::number(link);
}

}  // namespace

int32_t update_address(const AddressContext& c, const OwnerKind& kind, int32_t LocationRef, int32_t LinkRef,
                       AddressFields f, const std::u16string& ValidFrom, const std::u16string& ValidTo,
                       bool IsInvoiceAddress) {
    const bool contact = kind.member.empty();
    int32_t owner = 0;
    if (contact) {
        // A contact's address is found through its link; each query is LastSql while it runs.
        c.LastSql = link_column_query(kind, kind.owner, LinkRef);
        owner = key_of(shared::GetSingleValue(c.LastSql));
        c.LastSql = link_column_query(kind, u"location_ref", LinkRef);
        LocationRef = key_of(shared::GetSingleValue(c.LastSql));
        if (LocationRef == 0)
            automation::raise(automation::err::InvalidCall,
                              u"ContLocRef " + sql::number(LinkRef) + u" names no contact address link");
    } else if (LinkRef > 0) {
        owner = key_of(shared::GetSingleValue(link_column_query(kind, kind.owner, LinkRef)));
    }
    complete_address(f);

    std::u16string batch = location_update(f, LocationRef);
    if (f.Main == u"Y") {
        if (owner > 0)
            batch += u"UPDATE " + std::u16string(kind.table) + u" SET main_location = NULL WHERE " +
                     std::u16string(kind.owner) + u" = " + sql::number(owner) + u"\r\n";
        f.Main = u"'Y'";
    } else {
        f.Main = kind.not_main;
    }
    if (LinkRef > 0) batch += link_update(kind, LinkRef, f, ValidFrom, ValidTo);

    // An individual's LastSql stops before the invoice statement, an organisation's includes it.
    if (&kind == &kIndividual) c.LastSql = batch;
    if (!contact && IsInvoiceAddress && owner > 0)
        batch += u"\r\nUPDATE member SET invoice_location = " + sql::number(LocationRef) + u" WHERE " +
                 std::u16string(kind.member) + u" = " + sql::number(owner);
    if (&kind != &kIndividual) c.LastSql = batch;
    shared::ExecuteSql(batch);
    // A contact's update reports a run without failure too: number 0 and no description.
    if (contact && shared::writing_diagnostics()) c.LastError = u"0: ";
    return LocationRef;
}

}  // namespace contacts::locations
