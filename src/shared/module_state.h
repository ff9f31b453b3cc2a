// The per-thread state of the shared module: connection string, page settings and the two
// page-supplied dictionaries. Every component on a thread shares it; nothing locks.
#pragma once

#include <string>

#include "automation/variant.h"

namespace shared {

struct ModuleState {
    std::u16string SharedConnectionString;
    automation::Object web_config;  // dictionary supplied by the page (Count, Exists, Item)
    automation::Object show_text;   // dictionary supplied by the page
    bool SysDebug = false;          // the error-trapping switch
    bool OnErrorOnly = false;
    std::u16string RemoteHostIP;
    int32_t TextID = 0;
};

// This thread's state.
ModuleState& module_state();

}  // namespace shared
