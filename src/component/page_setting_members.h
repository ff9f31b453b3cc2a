// The page-setting setters in a class description, for the classes that derive from
// shared::PageSettings (address and MailMerge expose the same setters under the same names).
#pragma once

#include <type_traits>

#include "component/binder.h"
#include "shared/page_settings.h"

namespace component {

// SysDebug, OnErrorOnly, RemoteHostIP, Connection and TextID.
template <class T>
ClassBuilder<T>& page_setting_members(ClassBuilder<T>& builder) {
    static_assert(std::is_base_of_v<shared::PageSettings, T>);
    using S = shared::PageSettings;
    return builder.method(u"SysDebug", static_cast<void (T::*)(bool)>(&S::SysDebug), {u"bDebug"})
        .method(u"OnErrorOnly", static_cast<void (T::*)(bool)>(&S::OnErrorOnly), {u"bErrOnly"})
        .method(u"RemoteHostIP", static_cast<void (T::*)(const std::u16string&)>(&S::RemoteHostIP), {u"IPAddress"})
        .method(u"Connection", static_cast<void (T::*)(const std::u16string&)>(&S::Connection), {u"connectionString"})
        .method(u"TextID", static_cast<void (T::*)(int32_t)>(&S::TextID), {u"TxtID"});
}

// appDictShowText and appDictWebConfig: the page's dictionaries, kept by reference.
template <class T>
ClassBuilder<T>& page_dictionary_members(ClassBuilder<T>& builder) {
    static_assert(std::is_base_of_v<shared::PageSettings, T>);
    using S = shared::PageSettings;
    return builder
        .method(u"appDictShowText", static_cast<void (T::*)(automation::Object)>(&S::appDictShowText),
                {u"dictObjDictShowText"})
        .method(u"appDictWebConfig", static_cast<void (T::*)(automation::Object)>(&S::appDictWebConfig),
                {u"dictDictWebConfig"});
}

}  // namespace component
