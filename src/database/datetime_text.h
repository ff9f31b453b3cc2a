// Date-times as the databases of this library store them: "yyyy-mm-dd hh:nn:ss.fff" text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "automation/variant.h"

namespace db {

std::u16string format_stored_datetime(automation::Date date);
// The stored form (milliseconds optional), or any text form the regional settings accept.
std::optional<automation::Date> parse_datetime_text(std::u16string_view text);
// A text in an accepted date form rewritten to the stored form; nullopt when it is not a date.
std::optional<std::u16string> normalise_datetime_text(std::u16string_view text);

}  // namespace db
