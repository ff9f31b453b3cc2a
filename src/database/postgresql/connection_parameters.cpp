#include "database/postgresql/connection_parameters.h"

#include "automation/strings.h"
#include "database/connection_string.h"

namespace db::postgresql {

namespace {

// Session settings every connection needs: dates read as day/month/year, as the site's regional
// settings write them, and written in ISO form, which the reads parse.
constexpr const char* kSessionOptions = "-c DateStyle=ISO,DMY -c IntervalStyle=postgres";

}  // namespace

ConnectionParameters connection_parameters(const std::u16string& connection_string) {
    ConnectionParameters p;
    bool encoding = false, application = false, options = false;
    for (const auto& [name, value] : connection_pairs(connection_string)) {
        std::string key = automation::to_utf8(automation::LCase(name));
        // This library's own settings, not libpq's.
        if (key == "provider" || key == "parameterization") continue;
        std::string v = automation::to_utf8(value);
        if (key == "password") p.password = v;
        if (key == "client_encoding") encoding = true;
        if (key == "application_name") application = true;
        if (key == "options") {
            options = true;
            v += std::string(v.empty() ? "" : " ") + kSessionOptions;
        }
        p.keywords.push_back(std::move(key));
        p.values.push_back(std::move(v));
    }
    if (!encoding) p.keywords.push_back("client_encoding"), p.values.push_back("UTF8");
    if (!application) p.keywords.push_back("application_name"), p.values.push_back("tamberlo257");
    if (!options) p.keywords.push_back("options"), p.values.push_back(kSessionOptions);
    return p;
}

}  // namespace db::postgresql
