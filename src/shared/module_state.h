// The per-thread state of the shared module: connection string, page settings and the two
// page-supplied dictionaries. Every component on a thread shares it; nothing locks. The members are
// internal names; the interface's (SysDebug, RemoteHostIP, TextID, SharedConnectionString, ...) are
// where the components bind them.
#pragma once

#include <string>

#include "automation/variant.h"

namespace shared {

struct ModuleState {
    automation::Object web_config;  // dictionary supplied by the page (Count, Exists, Item)
    automation::Object show_text;   // dictionary supplied by the page
    bool sys_debug = false;         // the error-trapping switch
    bool on_error_only = false;
    std::u16string remote_host_ip;
    int32_t text_id = 0;

private:
    // Set by SetSharedConnectionString, read through GetConnectionString, and by nothing else.
    friend void SetSharedConnectionString(const std::u16string&);
    friend const std::u16string& GetConnectionString();
    std::u16string shared_connection_string;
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
