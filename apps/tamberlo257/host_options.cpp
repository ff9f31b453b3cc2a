#include "host_options.h"

#include <cstdio>

#include "automation/error.h"
#include "automation/strings.h"
#include "database/database_file.h"
#include "shared/module_state.h"

namespace app {

std::string OptionReader::next() {
    std::string arg = args_[at_++];
    has_pending_ = false;
    size_t equals = arg.find('=');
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
    if (equals == std::string::npos || equals == 0) throw UsageError{option + " takes NAME=VALUE, not '" + text + "'"};
    return {text.substr(0, equals), text.substr(equals + 1)};
}

bool check_database(const char* command, const std::string& connection_string) {
    try {
        db::require_existing_database(automation::from_utf8(connection_string));
        return true;
    } catch (const automation::Error& e) {
        std::fprintf(stderr, "tamberlo257 %s: %s\n", command, automation::to_utf8(e.description()).c_str());
        return false;
    }
}

void use_connection(const std::string& connection_string) {
    shared::SetSharedConnectionString(automation::from_utf8(connection_string));
}

}  // namespace app
