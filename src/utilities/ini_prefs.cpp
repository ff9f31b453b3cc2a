#include "utilities/ini_prefs.h"

#include <filesystem>
#include <optional>

#include "automation/strings.h"
#include "shared/library_settings.h"
#include "shared/settings_file.h"

namespace utilities {

namespace fs = std::filesystem;
using shared::SettingsFile;

namespace {

constexpr auto kEncoding = SettingsFile::Encoding::Windows1252;
// The read buffer holds 2048 characters with its terminator.
constexpr size_t kMaxValueLength = 2047;

// A text as the platform's single-byte functions receive it: cut at the first NUL, and with the
// characters that have no Windows-1252 form read back as "?".
std::u16string ansi_form(std::u16string_view text) {
    return automation::from_windows1252(automation::to_windows1252(text.substr(0, text.find(u'\0'))));
}

bool has_line_break(std::u16string_view text) {
    return text.find_first_of(u"\r\n") != std::u16string_view::npos;
}

// Names that the file's line structure can hold: a section name without "]" and a key without "=",
// neither with a line break, and a key that does not read as a section or comment line. Anything else
// would write lines that read back as other settings, so such a write is not made.
bool can_hold(std::u16string_view section, std::u16string_view key) {
    if (has_line_break(section) || section.find(u']') != std::u16string_view::npos) return false;
    std::u16string_view k = automation::ltrim_view(key);
    return !has_line_break(key) && key.find(u'=') == std::u16string_view::npos && !k.starts_with(u'[') &&
           !k.starts_with(u';');
}

// The file a page names: one without a directory lives in the settings folder.
std::optional<fs::path> settings_file_path(std::u16string_view inifile) {
    std::u16string name = ansi_form(inifile);
    if (automation::Trim(name).empty()) return std::nullopt;
    fs::path path(automation::to_utf8(name));
    if (path.has_parent_path()) return path;
    fs::path folder = shared::installation_path(u"SettingsFolder", "var");
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder / path;
}

void edit(std::u16string_view inifile, const std::function<bool(SettingsFile&)>& change) {
    if (auto path = settings_file_path(inifile)) shared::edit_settings_file(*path, kEncoding, change);
}

}  // namespace

void InIPrefs::ProfileSaveItem(std::u16string& lpSectionName, std::u16string& lpKeyName, std::u16string& lpValue,
                               std::u16string& inifile) {
    std::u16string section = ansi_form(lpSectionName), key = ansi_form(lpKeyName), value = ansi_form(lpValue);
    if (!can_hold(section, key) || has_line_break(value)) return;
    edit(inifile, [&](SettingsFile& file) {
        file.set(section, key, value);
        return true;
    });
}

std::u16string InIPrefs::ProfileGetItem(std::u16string& lpSectionName, std::u16string& lpKeyName,
                                        std::u16string& defaultValue, std::u16string& inifile) {
    std::optional<std::u16string> value;
    if (auto path = settings_file_path(inifile))
        if (auto file = SettingsFile::load(*path, kEncoding))
            value = file->get(ansi_form(lpSectionName), ansi_form(lpKeyName));
    std::u16string text = value ? *value : ansi_form(defaultValue);
    if (text.size() > kMaxValueLength) text.resize(kMaxValueLength);
    return text;
}

void InIPrefs::ProfileDeleteItem(std::u16string& lpSectionName, std::u16string& lpKeyName, std::u16string& inifile) {
    edit(inifile, [&](SettingsFile& file) { return file.erase(ansi_form(lpSectionName), ansi_form(lpKeyName)); });
}

void InIPrefs::ProfileDeleteSection(std::u16string& lpSectionName, std::u16string& inifile) {
    edit(inifile, [&](SettingsFile& file) { return file.erase_section(ansi_form(lpSectionName)); });
}

}  // namespace utilities
