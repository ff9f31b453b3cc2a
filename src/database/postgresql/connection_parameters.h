// A "Provider=PostgreSQL;host=...;dbname=..." connection string as libpq's keywords and values.
#pragma once

#include <string>
#include <vector>

namespace db::postgresql {

struct ConnectionParameters {
    std::vector<std::string> keywords;
    std::vector<std::string> values;
    std::string password;  // kept out of every message
};

// libpq's keywords in lower case, Provider and Parameterization left out; the session's encoding (UTF-8), date style
// (ISO output, day/month/year input) and application name added unless the string sets them.
ConnectionParameters connection_parameters(const std::u16string& connection_string);

}  // namespace db::postgresql
