// The address members of the locations subsystem. Each adopts its connection string, runs its
// statements in one transaction (joined by the calls an amendment makes, so that a failure leaves
// every table as it was) and, where the member follows the debug convention, traps failures.
#include "address/address.h"
#include "address/locations/locations.h"
#include "shared/page_settings.h"
#include "shared/unit_of_work.h"

namespace contacts {

namespace {

using locations::AddressFields;

int32_t insert_member(const AddressContext& c, const locations::OwnerKind& kind, int32_t owner, AddressFields f,
                      uint8_t& EditLink, bool* IsInvoiceAddress, const std::u16string& connectionString) {
    shared::adopt_connection_string(connectionString);
    bool no_invoice = false;
    bool& invoice = IsInvoiceAddress ? *IsInvoiceAddress : no_invoice;
    return shared::in_one_transaction(u"", std::tie(f.Display, f.Country, f.Main, EditLink, invoice), [&] {
        return locations::insert_address(c, kind, owner, f, EditLink, IsInvoiceAddress);
    });
}

int32_t link_member(const AddressContext& c, const locations::OwnerKind& kind, int32_t owner, int32_t LocationRef,
                    int32_t AddressType, std::u16string& Main, uint8_t EditLink, bool* IsInvoiceAddress,
                    const std::u16string& Differentiator, const std::u16string& connectionString) {
    shared::adopt_connection_string(connectionString);
    // A refused link insert gives 0 and dooms the unit: the main flags it cleared come back.
    bool no_invoice = false;
    bool& invoice = IsInvoiceAddress ? *IsInvoiceAddress : no_invoice;
    return shared::in_one_transaction(u"", std::tie(Main, invoice), [&] {
        return locations::link_address(c, kind, owner, LocationRef, AddressType, Main, EditLink, IsInvoiceAddress,
                                       Differentiator);
    });
}

}  // namespace

int32_t address::InsertIndividualAddress(int32_t individualRef, std::u16string& Display,
                                         const std::u16string& Differentiator, const std::u16string& Address1,
                                         const std::u16string& Address2, const std::u16string& Address3,
                                         const std::u16string& Town, const std::u16string& County,
                                         const std::u16string& Postcode, std::u16string& Country, int32_t CountryRef,
                                         int32_t AddressType, int32_t Region1, int16_t Region2, std::u16string& Main,
                                         uint8_t& EditLink, bool& IsInvoiceAddress, const std::u16string& Comments,
                                         const std::u16string& connectionString) {
    shared::adopt_connection_string(connectionString);
    AddressContext c = context();
    AddressFields f{Display, Differentiator, Address1,    Address2, Address3, Town, County,  Postcode,
                    Country, CountryRef,     AddressType, Region1,  Region2,  Main, Comments};
    shared::StepTrace steps(u"tamberlo257.address", u" of 6");
    // A trapped failure rolls the whole call back, so there is no location to return.
    return shared::trap_to_last_error(LastError, steps, 0, [&] {
        return shared::in_one_transaction(u"", std::tie(Display, Country, Main, EditLink, IsInvoiceAddress), [&] {
            return locations::insert_address(c, locations::kIndividual, individualRef, f, EditLink, &IsInvoiceAddress,
                                             &steps);
        });
    });
}

int32_t address::InsertContactAddress(int32_t contactRef, std::u16string& Display, const std::u16string& Differentiator,
                                      const std::u16string& Address1, const std::u16string& Address2,
                                      const std::u16string& Address3, const std::u16string& Town,
                                      const std::u16string& County, const std::u16string& Postcode,
                                      std::u16string& Country, int32_t CountryRef, int32_t AddressType, int32_t Region1,
                                      int16_t Region2, std::u16string& Main, uint8_t& EditLink,
                                      const std::u16string& Comments, const std::u16string& connectionString) {
    // The null pointer leaves the invoice rule out altogether, as a contact has no member row to
    // update. That differs from passing false, with which invoice_rule is still asked and decides.
    return insert_member(context(), locations::kContact, contactRef,
                         {Display, Differentiator, Address1, Address2, Address3, Town, County, Postcode, Country,
                          CountryRef, AddressType, Region1, Region2, Main, Comments},
                         EditLink, nullptr, connectionString);
}

int32_t address::InsertOrganisationAddress(int32_t organisationRef, std::u16string& Display,
                                           const std::u16string& Differentiator, const std::u16string& Address1,
                                           const std::u16string& Address2, const std::u16string& Address3,
                                           const std::u16string& Town, const std::u16string& County,
                                           const std::u16string& Postcode, std::u16string& Country, int32_t CountryRef,
                                           int32_t AddressType, int32_t Region1, int16_t Region2, std::u16string& Main,
                                           uint8_t& EditLink, bool& IsInvoiceAddress, const std::u16string& Comments,
                                           const std::u16string& connectionString) {
    // The flag is passed by address even when it is false, so invoice_rule runs for each stored
    // organisation address. When the rule agrees, the member row gets the new location both as
    // receipt and as invoice location.
    return insert_member(context(), locations::kOrganisation, organisationRef,
                         {Display, Differentiator, Address1, Address2, Address3, Town, County, Postcode, Country,
                          CountryRef, AddressType, Region1, Region2, Main, Comments},
                         EditLink, &IsInvoiceAddress, connectionString);
}

int32_t address::CreateIndividualLinkAddress(int32_t individualRef, int32_t LocationRef, int32_t AddressType,
                                             std::u16string& Main, uint8_t EditLink, bool& IsInvoiceAddress,
                                             const std::u16string& Differentiator,
                                             const std::u16string& connectionString) {
    return link_member(context(), locations::kIndividual, individualRef, LocationRef, AddressType, Main, EditLink,
                       &IsInvoiceAddress, Differentiator, connectionString);
}

int32_t address::CreateContactLinkAddress(int32_t contactRef, int32_t LocationRef, int32_t AddressType,
                                          std::u16string& Main, uint8_t EditLink, const std::u16string& Differentiator,
                                          const std::u16string& connectionString) {
    // Null for the same reason as in InsertContactAddress: contacts take no part in the invoice
    // rule.
    return link_member(context(), locations::kContact, contactRef, LocationRef, AddressType, Main, EditLink, nullptr,
                       Differentiator, connectionString);
}

int32_t address::CreateOrganisationLinkAddress(int32_t organisationRef, int32_t LocationRef, int32_t AddressType,
                                               std::u16string& Main, uint8_t EditLink, bool& IsInvoiceAddress,
                                               const std::u16string& Differentiator,
                                               const std::u16string& connectionString) {
    return link_member(context(), locations::kOrganisation, organisationRef, LocationRef, AddressType, Main, EditLink,
                       &IsInvoiceAddress, Differentiator, connectionString);
}

int32_t address::UpdateIndividualAddress(int32_t LocationRef, int32_t IndLocRef, std::u16string& Display,
                                         const std::u16string& Differentiator, const std::u16string& Address1,
                                         const std::u16string& Address2, const std::u16string& Address3,
                                         const std::u16string& Town, const std::u16string& County,
                                         const std::u16string& Postcode, std::u16string& Country, int32_t CountryRef,
                                         int32_t AddressType, int32_t Region1, int16_t Region2, std::u16string& Main,
                                         const std::u16string& ValidFrom, const std::u16string& ValidTo,
                                         bool IsInvoiceAddress, const std::u16string& Comments,
                                         const std::u16string& connectionString) {
    shared::adopt_connection_string(connectionString);
    AddressContext c = context();
    return shared::in_one_transaction(u"", std::tie(Display, Country, Main), [&] {
        return locations::update_address(c, locations::kIndividual, LocationRef, IndLocRef,
                                         {Display, Differentiator, Address1, Address2, Address3, Town, County, Postcode,
                                          Country, CountryRef, AddressType, Region1, Region2, Main, Comments},
                                         ValidFrom, ValidTo, IsInvoiceAddress);
    });
}

int32_t address::UpdateContactAddress(int32_t ContLocRef, std::u16string& Display, const std::u16string& Differentiator,
                                      const std::u16string& Address1, const std::u16string& Address2,
                                      const std::u16string& Address3, const std::u16string& Town,
                                      const std::u16string& County, const std::u16string& Postcode,
                                      std::u16string& Country, int32_t CountryRef, int32_t AddressType, int32_t Region1,
                                      int16_t Region2, std::u16string& Main, const std::u16string& ValidFrom,
                                      const std::u16string& ValidTo, const std::u16string& Comments,
                                      const std::u16string& connectionString) {
    shared::adopt_connection_string(connectionString);
    AddressContext c = context();
    return shared::trap_to_last_error(LastError, shared::error_number_text, 0, [&] {
        return shared::in_one_transaction(u"", std::tie(Display, Country, Main), [&] {
            return locations::update_address(
                c, locations::kContact, 0, ContLocRef,
                {Display, Differentiator, Address1, Address2, Address3, Town, County, Postcode, Country, CountryRef,
                 AddressType, Region1, Region2, Main, Comments},
                ValidFrom, ValidTo, false);
        });
    });
}

int32_t address::UpdateOrganisationAddress(int32_t LocationRef, int32_t OrgLocRef, std::u16string& Display,
                                           const std::u16string& Differentiator, const std::u16string& Address1,
                                           const std::u16string& Address2, const std::u16string& Address3,
                                           const std::u16string& Town, const std::u16string& County,
                                           const std::u16string& Postcode, std::u16string& Country, int32_t CountryRef,
                                           int32_t AddressType, int32_t Region1, int16_t Region2, std::u16string& Main,
                                           const std::u16string& ValidFrom, const std::u16string& ValidTo,
                                           bool IsInvoiceAddress, const std::u16string& Comments,
                                           const std::u16string& connectionString) {
    shared::adopt_connection_string(connectionString);
    AddressContext c = context();
    return shared::in_one_transaction(u"", std::tie(Display, Country, Main), [&] {
        return locations::update_address(c, locations::kOrganisation, LocationRef, OrgLocRef,
                                         {Display, Differentiator, Address1, Address2, Address3, Town, County, Postcode,
                                          Country, CountryRef, AddressType, Region1, Region2, Main, Comments},
                                         ValidFrom, ValidTo, IsInvoiceAddress);
    });
}

bool address::ChangeLocationOwner(int32_t LocationRef, int32_t NewOwnerRef, const std::u16string& EntityType) {
    AddressContext c = context();
    return shared::trap_to_last_error(LastError, shared::error_number_text, false, [&] {
        return locations::change_location_owner(c, LocationRef, NewOwnerRef, EntityType);
    });
}

// One key for each kind of owner, with 0 for the kinds not meant. An amendment that replaces the
// address behind organisation link 42 passes 0, 42, 0. Errors are not trapped here.
void address::InvalidateLocation(int32_t sfIndLocRef, int32_t sfOrgLocRef, int32_t sfContLocRef) {
    locations::invalidate_location(sfIndLocRef, sfOrgLocRef, sfContLocRef);
}

int32_t address::AmmendLocation(const std::u16string& sfEntityType, int32_t sfSysRef, int32_t& sfEntLocRef,
                                const std::u16string& sfDisplayName, const std::u16string& sfDifferentiator,
                                const std::u16string& sfAddress1, const std::u16string& sfAddress2,
                                const std::u16string& sfAddress3, const std::u16string& sfTown,
                                const std::u16string& sfCounty, const std::u16string& sfPostcode,
                                const std::u16string& sfCountry, int32_t sfCRef, const std::u16string& sfMain,
                                int32_t sfType, const std::u16string& sfValidator, bool sfCheckOnly,
                                bool sfInvoiceAddress, int32_t sfLinkToIndRef, int32_t sfLinkToOrgRef,
                                int32_t sfLinkToContRef, int32_t OverrideAction, const std::u16string& sfComments,
                                const std::u16string& connectionString) {
    shared::adopt_connection_string(connectionString);
    AddressContext c = context();
    locations::AmendRequest form{sfEntityType,    sfSysRef,       sfEntLocRef,      sfDisplayName,  sfDifferentiator,
                                 sfAddress1,      sfAddress2,     sfAddress3,       sfTown,         sfCounty,
                                 sfPostcode,      sfCountry,      sfCRef,           sfMain,         sfType,
                                 sfValidator,     sfCheckOnly,    sfInvoiceAddress, sfLinkToIndRef, sfLinkToOrgRef,
                                 sfLinkToContRef, OverrideAction, sfComments};
    shared::StepTrace steps(u"tamberlo257.address");
    return shared::trap_to_last_error(LastError, steps, 0, [&] {
        int32_t result = locations::amend_location(c, form, steps);
        sfEntLocRef = form.sfEntLocRef;
        return result;
    });
}

}  // namespace contacts
