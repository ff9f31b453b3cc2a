// The address members of the form builders: each hands the call to its unit.
#include "address/address.h"
#include "address/builders/address_name.h"

namespace contacts {

std::u16string address::DisplayAddressName(const std::u16string& Address1, const std::u16string& Town,
                                           const std::u16string& County) {
    return builders::DisplayAddressName(Address1, Town, County);
}

}  // namespace contacts
