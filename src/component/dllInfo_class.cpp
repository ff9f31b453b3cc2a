// tamberlo257.dllInfo
#include "component/binder.h"
#include "utilities/dll_info.h"

namespace {

using utilities::dllInfo;

// Registers dllInfo with two methods that share the argument name sObject; argument names must be
// unique only within one member, not across the class.
component::ClassBuilder<dllInfo> describe() {
    return std::move(component::ClassBuilder<dllInfo>(u"dllInfo")
                         .class_id(u"{F803759A-8A3C-4C33-81E8-E5020E51726B}")
                         .method(u"VersionInfo", &dllInfo::VersionInfo, {u"sObject"})
                         .method(u"DllPath", &dllInfo::DllPath, {u"sObject"}));
}

TAMBERLO257_REGISTER(dllInfo, describe);

}  // namespace
