// Which of the owners sharing a location may edit it, and ending links.
#include <vector>

#include "address/locations/locations.h"
#include "automation/strings.h"
#include "shared/db_helpers.h"
#include "shared/sql_literals.h"
#include "shared/unit_of_work.h"

namespace contacts::locations {

namespace {

// The link table an entity type names by its first letter (any letter case); null for none.
const OwnerKind* kind_by_initial(const std::u16string& entity_type) {
    const std::u16string initial = automation::UCase(automation::Left(entity_type, 1));
    if (initial == u"O") return &kOrganisation;
    if (initial == u"I") return &kIndividual;
    if (initial == u"C") return &kContact;
    return nullptr;
}

std::u16string link_where(const OwnerKind& kind, int32_t link) {
    return u" WHERE " + std::u16string(kind.key) + u" = " + sql::number(link);
}

}  // namespace

bool change_location_owner(const AddressContext& c, int32_t LocationRef, int32_t NewOwnerRef,
                           const std::u16string& EntityType) {
    c.LastSql.clear();
    const OwnerKind* kind = kind_by_initial(EntityType);
    if (!kind) return false;  // no table named: the database is not asked
    return shared::in_one_transaction(u"", [&] {
        const std::u16string count =
            u"SELECT count(*) FROM " + std::u16string(kind->table) + link_where(*kind, NewOwnerRef);
        if (key_of(shared::GetSingleValue(count)) == 0) return false;
        // Every link of the location, of any kind, loses the flag; then the chosen one gets it.
        for (const OwnerKind* each : {&kContact, &kOrganisation, &kIndividual})
            shared::ExecuteSql(u"UPDATE " + std::u16string(each->table) + u" SET edit_link = 0 WHERE location_ref = " +
                               sql::number(LocationRef));
        c.LastSql = u"UPDATE " + std::u16string(kind->table) + u" SET edit_link = 1" + link_where(*kind, NewOwnerRef);
        shared::ExecuteSql(c.LastSql);
        return true;
    });
}

void invalidate_location(int32_t sfIndLocRef, int32_t sfOrgLocRef, int32_t sfContLocRef) {
    const std::pair<const OwnerKind*, int32_t> links[] = {
        {&kIndividual, sfIndLocRef}, {&kOrganisation, sfOrgLocRef}, {&kContact, sfContLocRef}};
    std::vector<std::u16string> statements;
    for (const auto& [kind, link] : links)
        if (link > 0)
            statements.push_back(u"UPDATE " + std::u16string(kind->table) + u" SET valid_to = getdate()" +
                                 link_where(*kind, link));
    // No link given: no statement, so no connection either.
    if (statements.empty()) return;
    shared::in_one_transaction(u"", [&] {
        for (const std::u16string& statement : statements) shared::ExecuteSql(statement);
    });
}

}  // namespace contacts::locations
