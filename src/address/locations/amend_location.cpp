// Saving a posted address form: the mandatory-field check, the comparison with the stored address,
// the decision between updating it in place and ending its link for a new address (by the site's
// update policy, the owner's edit flag and the caller's override), and links to further parties.
#include "address/locations/locations.h"
#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "database/database.h"
#include "database/provider_error.h"
#include "shared/db_helpers.h"
#include "shared/sql_literals.h"
#include "shared/unit_of_work.h"

namespace contacts::locations {

namespace {

// A refused insert inside an amendment fails the whole call, so that nothing of it stays stored
// (an ended link without its replacement, or a replacement without its further links).
[[noreturn]] void refused(std::u16string_view what) {
    db::raise_provider(automation::err::ErrorsInCommand, u"The database refused to store " + std::u16string(what),
                       u"address");
}

const OwnerKind* kind_by_name(const std::u16string& entity_type) {
    const std::u16string name = automation::UCase(entity_type);
    if (name == u"INDIVIDUAL") return &kIndividual;
    if (name == u"ORGANISATION") return &kOrganisation;
    if (name == u"CONTACT") return &kContact;
    return nullptr;
}

// A number read through isNull(..., ''): the empty text stands for 0.
int32_t stored_number(const automation::Variant& value) {
    return key_of(value);
}

std::u16string stored_text(const automation::Variant& value) {
    return automation::text_or_empty(value);
}

std::u16string stored_address_query(const OwnerKind& kind, int32_t link) {
    return u"SELECT l.location_ref, isNull(ll.Differentiator, '') AS differentiator, isNull(l.display_name, '') AS "
           u"display_name, isNull(ll.main_location, '') AS main_location, isNull(ll.type, '') AS type, "
           u"isNull(l.address1, '') AS address1, isNull(l.address2, '') AS address2, isNull(l.address3, '') AS "
           u"address3, isNull(l.town, '') AS town, isNull(l.county, '') AS county, isNull(l.postcode, '') AS "
           u"postcode, isNull(l.country, '') AS country, isNull(l.country_ref, 0) AS country_ref, "
           u"isNull(ll.comments, '') AS comments FROM " +
           std::u16string(kind.table) + u" ll JOIN location l ON l.location_ref = ll.location_ref" +
           std::u16string(kind.before_where) + u"WHERE ll." + std::u16string(kind.key) + u" = " + sql::number(link);
}

// How many compared fields of the stored address differ from the posted ones (exact text
// comparisons). A country stored from the lookup text of the posted key is no change.
int16_t count_changes(const db::Recordset& stored, const AmendRequest& f, bool display_name_shown) {
    int16_t changes = 0;
    auto differs = [&](std::u16string_view column, const std::u16string& posted) {
        if (stored_text(stored.Field(column)) != posted) ++changes;
    };
    if (display_name_shown) differs(u"display_name", f.sfDisplayName);
    differs(u"main_location", f.sfMain);
    differs(u"differentiator", f.sfDifferentiator);
    if (stored_number(stored.Field(u"type")) != f.sfType) ++changes;
    differs(u"address1", f.sfAddress1);
    differs(u"address2", f.sfAddress2);
    differs(u"address3", f.sfAddress3);
    differs(u"town", f.sfTown);
    differs(u"county", f.sfCounty);
    differs(u"postcode", f.sfPostcode);
    const std::u16string country = stored_text(stored.Field(u"country"));
    if (country != f.sfCountry && country != automation::text_or_empty(shared::LookupValue(country_query(f.sfCRef))))
        ++changes;
    if (stored_number(stored.Field(u"country_ref")) != f.sfCRef) ++changes;
    differs(u"comments", f.sfComments);
    return changes;
}

// The address methods' view of the posted fields. The methods change Display, Country and Main;
// they work on copies, so the page's posted values stay as posted.
struct PostedAddress {
    std::u16string Display, Country, Main;
    AddressFields fields;
    PostedAddress(const AmendRequest& f, std::u16string display)
        : Display(std::move(display)),
          Country(f.sfCountry),
          Main(f.sfMain),
          fields{Display,
                 f.sfDifferentiator,
                 f.sfAddress1,
                 f.sfAddress2,
                 f.sfAddress3,
                 f.sfTown,
                 f.sfCounty,
                 f.sfPostcode,
                 Country,
                 f.sfCRef,
                 f.sfType,
                 0,
                 0,
                 Main,
                 f.sfComments} {}
};

// Stores the posted address as a new location of the owner with edit flag 1; returns its key.
int32_t insert_posted(const AddressContext& c, const OwnerKind& kind, const AmendRequest& f, std::u16string display) {
    PostedAddress posted(f, std::move(display));
    uint8_t edit_link = 1;
    bool invoice = f.sfInvoiceAddress;
    const int32_t location =
        insert_address(c, kind, f.sfSysRef, posted.fields, edit_link, kind.member.empty() ? nullptr : &invoice);
    if (location == 0) refused(u"the new address");
    return location;
}

void update_posted(const AddressContext& c, const OwnerKind& kind, const AmendRequest& f, int32_t location) {
    PostedAddress posted(f, f.sfDisplayName);
    update_address(c, kind, location, f.sfEntLocRef, posted.fields, {}, {}, f.sfInvoiceAddress);
}

// Links a newly stored address to the further parties of the form, as non-editing links.
void link_further_parties(const AddressContext& c, const AmendRequest& f, int32_t location) {
    struct Further {
        const OwnerKind& kind;
        int32_t owner;
        const char16_t* main;
    };
    const Further further[] = {{kIndividual, f.sfLinkToIndRef, u"N"},
                               {kOrganisation, f.sfLinkToOrgRef, u"N"},
                               {kContact, f.sfLinkToContRef, u"Y"}};
    for (const Further& party : further) {
        if (party.owner <= 0) continue;
        std::u16string main = party.main;
        bool invoice = false;
        if (link_address(c, party.kind, party.owner, location, f.sfType, main, 0,
                         party.kind.member.empty() ? nullptr : &invoice, f.sfDifferentiator) == 0)
            refused(u"the link of the new address to a further party");
    }
}

}  // namespace

std::u16string missing_mandatory_fields(const AmendRequest& f, bool display_name_shown) {
    std::u16string errors;
    for (const std::u16string& piece : automation::Split(f.sfValidator, u'|')) {
        const size_t comma = piece.find(u',');
        const std::u16string name = automation::UCase(piece.substr(0, comma));
        const std::u16string label = comma == std::u16string::npos ? piece : piece.substr(comma + 1);
        bool missing = false;
        if (name == u"DISPLAYNAME")
            missing = display_name_shown && f.sfDisplayName.empty();
        else if (name == u"DIFFERENTIATOR")
            missing = f.sfDifferentiator.empty();
        else if (name == u"ADD1")
            missing = f.sfAddress1.empty();
        else if (name == u"ADD2")
            missing = f.sfAddress2.empty();
        else if (name == u"ADD3")
            missing = f.sfAddress3.empty();
        else if (name == u"TOWN")
            missing = f.sfTown.empty();
        else if (name == u"COUNTY")
            missing = f.sfCounty.empty();
        else if (name == u"POSTCODE")
            missing = f.sfPostcode.empty();
        else if (name == u"COUNTRY")
            missing = f.sfCountry.empty();
        else if (name == u"CREF")
            missing = f.sfCRef == 0;
        else if (name == u"COMM")
            missing = f.sfComments.empty();
        if (missing) errors += u"|" + label + u" is a mandatory field.";
    }
    return errors;
}

namespace {

// Steps 3 on of a save: compare with the stored address, decide, store, link further parties.
int32_t save_amendment(const AddressContext& c, AmendRequest& f, shared::StepTrace& steps, bool display_name_shown) {
    steps.at(u"3");
    db::Connection own = shared::OpenConnection();
    const OwnerKind* kind = kind_by_name(f.sfEntityType);
    if (!kind) return f.sfEntLocRef;
    // Past this point only an individual's save moves the step on.
    auto at = [&steps, individual = kind == &kIndividual](std::u16string_view step) {
        if (individual) steps.at(step);
    };
    const std::u16string mains = u"SELECT count(*) FROM " + std::u16string(kind->table) +
                                 u" WHERE main_location = 'Y' AND " + std::u16string(kind->owner) + u" = " +
                                 sql::number(f.sfSysRef);
    if (key_of(shared::GetSingleValue(mains)) == 0) f.sfMain = u"Y";

    int32_t location = 0;
    int32_t action = 0;
    if (f.sfEntLocRef == 0) {
        at(u"5");
        // An organisation's first address always gets the display name built from the address.
        location = insert_posted(c, *kind, f, kind == &kOrganisation ? std::u16string() : f.sfDisplayName);
        action = 2;
    } else {
        at(u"6");
        c.LastSql = stored_address_query(*kind, f.sfEntLocRef);
        db::Recordset stored = own.Execute(c.LastSql);
        const int16_t changes = count_changes(stored, f, display_name_shown);
        location = stored_number(stored.Field(u"location_ref"));
        stored.Close();

        at(u"7");
        if (changes == 0) return 0;
        if (kind != &kContact)
            action = automation::CInt(shared::GetConfigSetting(u"globalLocationUpdate_" + sql::number(f.sfType), 1));
        // An owner who may not edit the shared address gets a new one of its own.
        const std::u16string not_editing = u"SELECT count(*) FROM " + std::u16string(kind->table) + u" WHERE " +
                                           std::u16string(kind->key) + u" = " + sql::number(f.sfEntLocRef) +
                                           u" AND edit_link = 0";
        if (f.sfEntLocRef > 0 && key_of(shared::GetSingleValue(not_editing)) > 0) action = 2;
        at(u"8");
        if (f.OverrideAction > 0) action = f.OverrideAction;

        if (action != 1 && action != 2)
            action = changes >= automation::CInt(shared::GetConfigSetting(u"globalNewUpdate", 1)) ? 2 : 1;
        if (action == 1) {
            update_posted(c, *kind, f, location);
        } else {
            invalidate_location(kind == &kIndividual ? f.sfEntLocRef : 0, kind == &kOrganisation ? f.sfEntLocRef : 0,
                                kind == &kContact ? f.sfEntLocRef : 0);
            location = insert_posted(c, *kind, f, f.sfDisplayName);
        }
    }

    at(u"9");
    if (f.sfEntLocRef == 0)
        f.sfEntLocRef = key_of(shared::GetSingleValue(u"SELECT " + std::u16string(kind->key) + u" FROM " +
                                                      std::u16string(kind->table) + u" WHERE location_ref = " +
                                                      sql::number(location)));
    if (action == 2 && location >= 1) link_further_parties(c, f, location);
    return f.sfEntLocRef;
}

}  // namespace

int32_t amend_location(const AddressContext& c, AmendRequest& f, shared::StepTrace& steps) {
    // 0 (also when the setting is missing): the display name is rebuilt from the address; 1: the
    // posted one is kept, compared and may be mandatory.
    const int32_t display_setting = key_of(shared::GetConfigSetting(u"globalDisplayAsReadOnly", 0));
    if (display_setting == 0) f.sfDisplayName.clear();
    const bool display_name_shown = display_setting == 1;

    steps.at(u"1");
    const std::u16string errors = missing_mandatory_fields(f, display_name_shown);
    steps.at(u"2");
    if (!errors.empty()) {
        c.LastError = errors;
        return -1;
    }
    if (f.sfCheckOnly) return 0;

    // The check leaves the database alone; the save from its first read to its last write is one
    // transaction, so two saves of one address cannot both decide on what they read.
    // The save fills in the main flag and the link it made; a run again starts from the request as posted.
    return shared::in_one_transaction(u"", std::tie(f),
                                      [&] { return save_amendment(c, f, steps, display_name_shown); });
}

}  // namespace contacts::locations
