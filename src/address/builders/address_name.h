// The short display name of a location: "line 1, town, COUNTY" of the parts that are not blank.
#pragma once

#include <string>

namespace contacts::builders {

std::u16string DisplayAddressName(const std::u16string& Address1, const std::u16string& Town,
                                  const std::u16string& County);

}  // namespace contacts::builders
