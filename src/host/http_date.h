// Dates in HTTP fields (Last-Modified, If-Modified-Since), always in GMT.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// "Sun, 06 Nov 1994 08:49:37 GMT".
std::string http_date(std::time_t when);

// Seconds since 1970 of a date in any of the three forms HTTP allows (the one above, the obsolete
// "Sunday, 06-Nov-94 08:49:37 GMT" and asctime's "Sun Nov  6 08:49:37 1994"); nullopt for others.
std::optional<std::time_t> parse_http_date(std::string_view text);

}  // namespace host
