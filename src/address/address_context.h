// What the units of the address component share with the bound object: its page settings (the
// thread's module state), the LastSql and LastError properties, and whether the postcode-lookup
// script is still to be emitted. The front hands each call one of these; a unit sees nothing else
// of the object, so units of different subsystems cannot reach into each other's state.
#pragma once

#include <string>

#include "shared/module_state.h"

namespace contacts {

struct AddressContext {
    shared::ModuleState& settings;  // SysDebug, OnErrorOnly, TextID, the page's dictionaries, ...
    std::u16string& LastSql;        // the last statement a method built or ran
    std::u16string& LastError;      // the last error or diagnostic a method recorded
    bool& PafScriptPending;         // the first address form of this object still emits the script
};

}  // namespace contacts
