/*
 * Joins the parts left after trimming with commas, skipping blank ones, so three blank parts give
 * an empty name.
 */
#include "address/builders/address_name.h"

#include "automation/strings.h"

namespace contacts::builders {

std::u16string DisplayAddressName(const std::u16string& Address1, const std::u16string& Town,
                                  const std::u16string& County) {
    std::u16string name;
    for (const std::u16string& part :
         {automation::Trim(Address1), automation::Trim(Town), automation::UCase(automation::Trim(County))}) {
        if (part.empty()) continue;
        // The separator waits for an earlier kept part: "1 High St", "", "Kent" gives "1 High St,
        // KENT".
        if (!name.empty()) name += u", ";
        name += part;
    }
    return name;
}

}  // namespace contacts::builders
