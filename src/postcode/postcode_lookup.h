// The demo site's postcode lookup: the addresses the postcode table holds for a postcode, for the
// lookup window that the address form's "Find Address" button opens.
#pragma once

#include <string>

#include "automation/variant.h"

namespace postcode {

class PostcodeLookup {
public:
    // The addresses of a postcode (letter case and blanks do not count), as a collection of
    // dictionaries with the keys Add1, Add2, Add3, Town, County, Postcode and Country, in the order
    // of their first lines. A non-empty connectionString becomes the shared connection string.
    automation::Object Find(const std::u16string& sPostcode, const std::u16string& connectionString);
};

}  // namespace postcode
