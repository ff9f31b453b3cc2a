/*
 * Keeps class registrations as sections of a settings file, three per class: one from the name to
 * the identifier and two from the identifier to its servers. Registering and unregistering build
 * the section names with the same two helpers, so what one writes the other finds again.
 */
#include "shared/class_registry.h"

#include "shared/library_settings.h"
#include "shared/settings_file.h"

namespace shared {

namespace {

constexpr std::u16string_view kDefaultValue = u"@";
constexpr auto kEncoding = SettingsFile::Encoding::Utf8;

std::u16string class_key(const ClassRegistration& c) {
    return c.prog_id + u"\\CLSID";
}
std::u16string server_key(const ClassRegistration& c, std::u16string_view server) {
    return u"CLSID\\" + c.class_id + u"\\" + std::u16string(server);
}

}  // namespace

std::filesystem::path class_registry_path() {
    return installation_path(u"RegistryFile", "var/registry.ini");
}

std::u16string registry_default_value(std::u16string_view key) {
    auto file = SettingsFile::load(class_registry_path(), kEncoding);
    // A missing file reads like a missing entry: both give an empty string.
    if (!file) return {};
    return file->get(key, kDefaultValue).value_or(u"");
}

bool register_classes(const std::vector<ClassRegistration>& classes, const std::u16string& inproc_server,
                      const std::u16string& local_server) {
    std::filesystem::path path = class_registry_path();
    std::error_code ec;
    // An error here is not reported; the result comes from edit_settings_file alone.
    std::filesystem::create_directories(path.parent_path(), ec);
    return edit_settings_file(path, kEncoding, [&](SettingsFile& file) {
        for (const auto& c : classes) {
            file.set(class_key(c), kDefaultValue, c.class_id);
            file.set(server_key(c, u"InprocServer32"), kDefaultValue, inproc_server);
            file.set(server_key(c, u"LocalServer32"), kDefaultValue, local_server);
        }
        return true;
    });
}

bool unregister_classes(const std::vector<ClassRegistration>& classes) {
    std::filesystem::path path = class_registry_path();
    std::error_code ec;
    // Without a file there is nothing to remove, which counts as success.
    if (!std::filesystem::exists(path, ec)) return true;
    return edit_settings_file(path, kEncoding, [&](SettingsFile& file) {
        bool changed = false;
        for (const auto& c : classes) {
            // The |= runs each erase whatever the earlier ones returned; a short-circuiting ||
            // would skip the remaining sections after the first one found.
            changed |= file.erase_section(class_key(c));
            changed |= file.erase_section(server_key(c, u"InprocServer32"));
            changed |= file.erase_section(server_key(c, u"LocalServer32"));
        }
        return changed;
    });
}

}  // namespace shared
