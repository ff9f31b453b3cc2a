// Apostrophe transformations for SQL literals and their display (Helper).
#pragma once

#include <string>

namespace utilities {

class Helper {
public:
    // Every "'" doubled.
    std::u16string returnSQLFriendlyString(std::u16string theString);
    // Every "''" back to "'".
    std::u16string returnDisplayFriendlyStringFromSQL(std::u16string theString);
};

}  // namespace utilities
