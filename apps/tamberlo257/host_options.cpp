#include "host_options.h"

#include "automation/strings.h"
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

void use_connection(const std::string& connection_string) {
    shared::SetSharedConnectionString(automation::from_utf8(connection_string));
}

}  // namespace app
