/*
 * Forwards each direction to its shared function, SqlQuote or SqlUnquote, and keeps no apostrophe
 * rules of its own.
 */
#include "utilities/helper.h"

#include "shared/text_helpers.h"

namespace utilities {

std::u16string Helper::returnSQLFriendlyString(const std::u16string& theString) {
    return shared::SqlQuote(theString);
}

std::u16string Helper::returnDisplayFriendlyStringFromSQL(const std::u16string& theString) {
    return shared::SqlUnquote(theString);
}

}  // namespace utilities
