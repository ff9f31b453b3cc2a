// The location units of the address component: store an address and link it to its owners,
// rewrite it, choose its editing owner, end its links, and save a posted address form. Each works
// on the object's AddressContext; the bound members (location_members.cpp) add the connection
// string, the transaction and the debug convention around them.
#pragma once

#include <cstdint>
#include <string>

#include "address/address_context.h"
#include "address/locations/location_rules.h"
#include "address/locations/owner_kind.h"
#include "shared/debug_convention.h"

namespace contacts::locations {

// Stores a new location and links it to owner as in the owner's insert method; returns the new
// location_ref. A location insert the database refuses gives 0 and writes nothing more.
// IsInvoiceAddress is null for contacts (no invoice rule); steps, when given, follows the stages.
int32_t insert_address(const AddressContext& c, const OwnerKind& kind, int32_t owner, AddressFields fields,
                       uint8_t& EditLink, bool* IsInvoiceAddress, shared::StepTrace* steps = nullptr);

// Links an existing location to one more owner; returns the new link key, 0 when the database
// refused the link insert (the invoice rule then does not run).
int32_t link_address(const AddressContext& c, const OwnerKind& kind, int32_t owner, int32_t LocationRef,
                     int32_t AddressType, std::u16string& Main, uint8_t EditLink, bool* IsInvoiceAddress,
                     const std::u16string& Differentiator);

// Rewrites a location and, when LinkRef > 0, its owner's link in one batch; returns the location's
// key. For contacts the location is the one LinkRef links (LocationRef is ignored).
int32_t update_address(const AddressContext& c, const OwnerKind& kind, int32_t LocationRef, int32_t LinkRef,
                       AddressFields fields, const std::u16string& ValidFrom, const std::u16string& ValidTo,
                       bool IsInvoiceAddress);

// Makes the link NewOwnerRef of the kind EntityType names the only editing link of LocationRef, in
// one transaction.
bool change_location_owner(const AddressContext& c, int32_t LocationRef, int32_t NewOwnerRef,
                           const std::u16string& EntityType);

// Ends the links given (above 0) by setting their valid_to to the current time, in one transaction.
void invalidate_location(int32_t sfIndLocRef, int32_t sfOrgLocRef, int32_t sfContLocRef);

// A posted address form, in the order AmmendLocation takes it.
struct AmendRequest {
    std::u16string sfEntityType;
    int32_t sfSysRef = 0;
    int32_t sfEntLocRef = 0;
    std::u16string sfDisplayName, sfDifferentiator, sfAddress1, sfAddress2, sfAddress3, sfTown, sfCounty, sfPostcode,
        sfCountry;
    int32_t sfCRef = 0;
    std::u16string sfMain;
    int32_t sfType = 0;
    std::u16string sfValidator;
    bool sfCheckOnly = false;
    bool sfInvoiceAddress = false;
    int32_t sfLinkToIndRef = 0, sfLinkToOrgRef = 0, sfLinkToContRef = 0;
    int32_t OverrideAction = 0;
    std::u16string sfComments;
};

// The "|" + label + " is a mandatory field." messages for the fields of sfValidator left empty.
std::u16string missing_mandatory_fields(const AmendRequest& form, bool display_name_shown);

// Saves the form (the connection string already adopted): -1 with LastError for missing fields,
// 0 for a check only or no change, otherwise the owner's link key, which also fills sfEntLocRef
// when it was 0. steps follows the stages of the method for the debug convention. The mandatory
// check touches no table; the save after it runs in one transaction.
int32_t amend_location(const AddressContext& c, AmendRequest& form, shared::StepTrace& steps);

}  // namespace contacts::locations
