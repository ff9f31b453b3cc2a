// Apostrophe transformations for SQL literals and their display (Helper).
#pragma once

#include <string>

namespace utilities {

class Helper {
public:
    // Every "'" doubled.
    std::u16string returnSQLFriendlyString(const std::u16string& theString);
    // Every "''" back to "'".
    std::u16string returnDisplayFriendlyStringFromSQL(const std::u16string& theString);
};

}  // namespace utilities
