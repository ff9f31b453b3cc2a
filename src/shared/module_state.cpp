#include "shared/module_state.h"

namespace shared {

ModuleState& module_state() {
    thread_local ModuleState state;
    return state;
}

void SetSharedConnectionString(const std::u16string& connection_string) {
    module_state().shared_connection_string = connection_string;
}

const std::u16string& GetConnectionString() {
    return module_state().shared_connection_string;
}

void adopt_connection_string(const std::u16string& connection_string) {
    if (!connection_string.empty()) SetSharedConnectionString(connection_string);
}

}  // namespace shared
