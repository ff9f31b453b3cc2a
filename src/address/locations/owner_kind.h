// The three kinds of address owner and the link table of each. The statements of the location
// methods differ between the kinds only in these names and in a few blanks, kept here so that one
// piece of code builds each statement for every kind.
#pragma once

#include <string_view>

namespace contacts::locations {

struct OwnerKind {
    std::u16string_view table;   // the link table: individual_loc, organisation_loc, contact_loc
    std::u16string_view owner;   // its owner column: individual_ref, organisation_ref, contact_ref
    std::u16string_view key;     // its key column: ind_loc_ref, org_loc_ref, cont_loc_ref
    std::u16string_view member;  // the member column of the invoice rule; empty: contacts have none
    // What follows the owner column in the column list of a new location's link insert.
    std::u16string_view after_owner;
    // What stands before WHERE in the amendment's read of the stored address.
    std::u16string_view before_where;
    // The literal an address update writes for a link that is not main.
    std::u16string_view not_main;
};

inline constexpr OwnerKind kIndividual{
    u"individual_loc", u"individual_ref", u"ind_loc_ref", u"individual_ref", u", ", u"  ", u"Null"};
inline constexpr OwnerKind kOrganisation{
    u"organisation_loc", u"organisation_ref", u"org_loc_ref", u"organisation_ref", u",", u"  ", u"'N'"};
inline constexpr OwnerKind kContact{u"contact_loc", u"contact_ref", u"cont_loc_ref", u"", u",", u" ", u"Null"};

}  // namespace contacts::locations
