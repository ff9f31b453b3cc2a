// The per-thread state of the shared module: connection string, page settings and the two
// page-supplied dictionaries. Every component on a thread shares it; nothing locks.
#pragma once

#include <string>

#include "automation/variant.h"

namespace shared {

struct ModuleState {
    automation::Object web_config;  // dictionary supplied by the page (Count, Exists, Item)
    automation::Object show_text;   // dictionary supplied by the page
    bool SysDebug = false;          // the error-trapping switch
    bool OnErrorOnly = false;
    std::u16string RemoteHostIP;
    int32_t TextID = 0;

private:
    // Set by SetSharedConnectionString, read through GetConnectionString, and by nothing else.
    friend void SetSharedConnectionString(const std::u16string&);
    friend const std::u16string& GetConnectionString();
    std::u16string SharedConnectionString;
};

// This thread's state.
ModuleState& module_state();

// The one setter of this thread's SharedConnectionString (the Connection methods of the components,
// the page host for its worker threads).
void SetSharedConnectionString(const std::u16string& connection_string);
// The connection string rule of the operations that take one: a non-empty argument replaces the
// thread's SharedConnectionString, an empty one leaves it.
void adopt_connection_string(const std::u16string& connection_string);
// The one reader: this thread's SharedConnectionString.
const std::u16string& GetConnectionString();

}  // namespace shared
