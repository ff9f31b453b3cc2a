#include "host_options.h"

#include <cctype>
#include <cstdio>
#include <filesystem>

#include "automation/error.h"
#include "automation/strings.h"
#include "database/database.h"
#include "database/database_file.h"
#include "shared/module_state.h"

namespace app {

// Call only while done() is false, since the index is not checked here.
std::string OptionReader::next() {
    std::string arg = args_[at_++];
    has_pending_ = false;
    size_t equals = arg.find('=');
    // Splits at the first "=": "--form=a=b" gives "--form" and leaves "a=b" for name_value.
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
        pending_ = arg.substr(equals + 1);
        has_pending_ = true;
        arg.resize(equals);
    }
    return arg;
}

std::string OptionReader::value(const std::string& option) {
    if (has_pending_) {
        has_pending_ = false;
        return pending_;
    }
    if (done()) throw UsageError{option + " needs a value"};
    return args_[at_++];
}

std::pair<std::string, std::string> name_value(const std::string& option, const std::string& text) {
    size_t equals = text.find('=');
    // An empty name is refused, but "a=" is accepted with an empty value.
    if (equals == std::string::npos || equals == 0) throw UsageError{option + " takes NAME=VALUE, not '" + text + "'"};
    return {text.substr(0, equals), text.substr(equals + 1)};
}

namespace {

// The file a SQLite connection string names, for messages; else a phrase for the database.
std::string database_named(const std::string& connection_string) {
    static const std::string key = "data source=";
    std::string lower = connection_string;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t at = lower.find(key);
    if (at == std::string::npos) return "the database of --connection";
    size_t end = connection_string.find(';', at);
    std::string file =
        connection_string.substr(at + key.size(), end == std::string::npos ? end : end - at - key.size());
    std::error_code ec;
    return std::filesystem::absolute(file, ec).string();
}

}  // namespace

bool check_database(const char* command, const std::string& connection_string) {
    const std::u16string cs = automation::from_utf8(connection_string);
    try {
        db::require_existing_database(cs);
    } catch (const automation::Error& e) {
        std::fprintf(stderr, "tamberlo257 %s: %s\n", command, automation::to_utf8(e.description()).c_str());
        return false;
    }
    if (connection_string.empty()) return true;
    // Two tables every page of the site needs stand for the schema init-db creates.
    try {
        db::Connection connection = db::Connection::Open(cs);
        for (const char16_t* probe :
             {u"SELECT 1 FROM individual WHERE 1 = 0", u"SELECT 1 FROM FormValidator WHERE 1 = 0"})
            connection.Execute(probe);
        connection.Close();
        db::Connection::CloseIdle(cs);
        return true;
    } catch (const automation::Error& e) {
        db::Connection::CloseIdle(cs);
        std::fprintf(stderr,
                     "tamberlo257 %s: %s does not hold the tamberlo257 schema (%s); create the database with "
                     "tamberlo257 init-db --connection CS\n",
                     command, database_named(connection_string).c_str(), automation::to_utf8(e.description()).c_str());
        return false;
    }
}

void use_connection(const std::string& connection_string) {
    shared::SetSharedConnectionString(automation::from_utf8(connection_string));
}

}  // namespace app
