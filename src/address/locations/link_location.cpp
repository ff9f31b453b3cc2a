// One more owner of an existing location: the main-address rule, the link row and, for
// individuals and organisations, the invoice-address rule (invoice only; the receipt stays).
#include "address/locations/locations.h"
#include "address/parties/insert_values.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "shared/db_helpers.h"
#include "shared/sql_literals.h"

namespace contacts::locations {

int32_t link_address(const AddressContext& c, const OwnerKind& kind, int32_t owner, int32_t LocationRef,
                     int32_t AddressType, std::u16string& Main, uint8_t EditLink, bool* IsInvoiceAddress,
                     const std::u16string& Differentiator) {
    if (LocationRef < 1)
        automation::raise(automation::err::InvalidCall,
                          u"LocationRef " + sql::number(LocationRef) + u" names no location: keys start at 1");
    apply_main_rule(kind, owner, Main);
    // The differentiator is quoted as given (not trimmed), the edit flag written as given.
    const std::u16string sql = u"INSERT INTO " + std::u16string(kind.table) + u" (" + std::u16string(kind.owner) +
                               u", type, location_ref, valid_from, main_location, differentiator, edit_link) VALUES (" +
                               sql::number(owner) + u", " + sql::number(AddressType) + u", " +
                               sql::number(LocationRef) + u", " + u"getdate(), " + Main + u", " +
                               sql::text(Differentiator) + u", " + sql::number(EditLink) + u")";
    const int32_t link = parties::new_key(shared::InsertAndGetIdentity(sql));
    c.LastSql = sql;
    if (link == 0) return 0;
    if (IsInvoiceAddress && invoice_rule(kind, owner, *IsInvoiceAddress))
        shared::ExecuteSql(u"UPDATE member SET invoice_location = " + sql::number(LocationRef) + u" WHERE " +
                           std::u16string(kind.member) + u" = " + sql::number(owner));
    return link;
}

}  // namespace contacts::locations
