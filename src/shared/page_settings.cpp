/*
 * Stores what a page passes in the calling thread's module_state(), so a setter must run on the
 * thread whose components are to see the value. The connection string goes through
 * SetSharedConnectionString because its field is private; the other settings overwrite the former
 * value unchecked.
 */
#include "shared/page_settings.h"

#include "shared/module_state.h"

namespace shared {

void PageSettings::SysDebug(bool bDebug) {
    module_state().sys_debug = bDebug;
}

void PageSettings::OnErrorOnly(bool bErrOnly) {
    module_state().on_error_only = bErrOnly;
}

void PageSettings::RemoteHostIP(const std::u16string& IPAddress) {
    module_state().remote_host_ip = IPAddress;
}

void PageSettings::Connection(const std::u16string& connectionString) {
    SetSharedConnectionString(connectionString);
}

void PageSettings::TextID(int32_t TxtID) {
    module_state().text_id = TxtID;
}

void PageSettings::appDictShowText(automation::Object dictObjDictShowText) {
    module_state().show_text = std::move(dictObjDictShowText);
}

void PageSettings::appDictWebConfig(automation::Object dictDictWebConfig) {
    module_state().web_config = std::move(dictDictWebConfig);
}

}  // namespace shared
