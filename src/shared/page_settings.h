// The page-setting setters shared by address and MailMerge. Each writes this thread's module state,
// so a setting made through one component is seen by every component used after it on the thread.
#pragma once

#include <cstdint>
#include <string>

#include "automation/variant.h"
#include "shared/module_state.h"

namespace shared {

// A component class derives from this to expose the setters; they keep no state of their own.
class PageSettings {
public:
    void SysDebug(bool bDebug);
    void OnErrorOnly(bool bErrOnly);
    void RemoteHostIP(const std::u16string& IPAddress);
    void Connection(const std::u16string& connectionString);
    void TextID(int32_t TxtID);
    // The page's dictionaries are kept by reference; no object clears the slot.
    void appDictShowText(automation::Object dictObjDictShowText);
    void appDictWebConfig(automation::Object dictDictWebConfig);
};

}  // namespace shared
