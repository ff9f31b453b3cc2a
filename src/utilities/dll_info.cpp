#include "utilities/dll_info.h"

#include "automation/strings.h"
#include "shared/class_registry.h"
#include "utilities/file_version.h"

namespace utilities {

namespace {

// A registry read fills a buffer of 1024 characters with its terminator.
constexpr size_t kMaxRegistryValue = 1023;

std::u16string registry_value(std::u16string_view key) {
    std::u16string value = shared::registry_default_value(key);
    if (value.size() > kMaxRegistryValue) value.resize(kMaxRegistryValue);
    return value;
}

// The in-process server of the class named sObject, or its local server when it has one.
std::u16string server_path(std::u16string_view sObject) {
    std::u16string prog_id =
        automation::from_windows1252(automation::to_windows1252(sObject.substr(0, sObject.find(u'\0'))));
    std::u16string class_id = registry_value(prog_id + u"\\CLSID");
    if (class_id.empty()) return {};
    std::u16string path = registry_value(u"CLSID\\" + class_id + u"\\InprocServer32");
    std::u16string local = registry_value(u"CLSID\\" + class_id + u"\\LocalServer32");
    return local.empty() ? path : local;
}

}  // namespace

std::u16string dllInfo::DllPath(std::u16string& sObject) {
    return server_path(sObject);
}

std::u16string dllInfo::VersionInfo(std::u16string& sObject) {
    std::u16string path = server_path(sObject);
    return path.empty() ? std::u16string() : file_version(automation::to_utf8(path));
}

}  // namespace utilities
