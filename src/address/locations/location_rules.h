// The rules the location methods share: how an address value is written into a statement, the
// display name and country of a stored address, and the main-address and invoice-address rules.
#pragma once

#include <cstdint>
#include <string>

#include "address/locations/owner_kind.h"
#include "automation/variant.h"

namespace contacts::locations {

// The fields of one address as a method receives them. Display, Country and Main are the caller's
// variables: the methods fill in the display name, replace the country by its lookup text and
// leave Main holding the literal they wrote.
struct AddressFields {
    std::u16string& Display;
    const std::u16string& Differentiator;
    const std::u16string& Address1;
    const std::u16string& Address2;
    const std::u16string& Address3;
    const std::u16string& Town;
    const std::u16string& County;
    const std::u16string& Postcode;
    std::u16string& Country;
    int32_t CountryRef;
    int32_t AddressType;
    int32_t Region1;
    int16_t Region2;
    std::u16string& Main;
    const std::u16string& Comments;
};

// "'value'" trimmed, apostrophes doubled.
std::u16string quoted_trimmed(const std::u16string& value);
// A key read back through GetSingleValue: 0 when nothing was found.
int32_t key_of(const automation::Variant& value);
// "SELECT lookup_full_desc FROM lookup WHERE lookup_ref = " + key.
std::u16string country_query(int32_t country_ref);

// An empty display name becomes the one built from line 1, town and county; a country key above 0
// replaces the country by the key's lookup text (empty when the key has none).
void complete_address(AddressFields& fields);

// The main-address rule for one owner: an owner with no main link (ended links count) gets this
// one as main whatever was asked; a main link first clears the owner's other main flags. Main is
// left holding the literal to write: "'Y'" or "Null".
void apply_main_rule(const OwnerKind& kind, int32_t owner, std::u16string& Main);

// The invoice-address rule: an owner whose member rows lack an invoice location gets this address
// as invoice address. Sets IsInvoiceAddress when the rule applies; returns its value.
bool invoice_rule(const OwnerKind& kind, int32_t owner, bool& IsInvoiceAddress);

}  // namespace contacts::locations
