// Reads and edits INI-style settings files: "[section]" lines, "key=value" lines and ";" comment lines.
// Entries before the first section belong to the section "". Section and key names compare without
// regard to case; when a key appears twice in a section, the first one counts. Comments and other
// lines are kept, so a file edited and written back loses nothing but the blanks around "=".
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shared {

class SettingsFile {
public:
    // How the file's bytes map to characters. Windows-1252 files hold "?" for characters without a form.
    enum class Encoding { Utf8, Windows1252 };

    struct Entry {
        std::u16string key, value;
        bool verbatim = false;  // a comment or other line, written back as value
    };
    struct Section {
        std::u16string name;
        std::vector<Entry> entries;  // in file order
    };

    // The settings of a text (a UTF-8 byte-order mark is skipped).
    static SettingsFile parse(std::string_view text, Encoding encoding = Encoding::Utf8);
    // The settings of a file; nothing when the file cannot be read.
    static std::optional<SettingsFile> load(const std::filesystem::path& path, Encoding encoding = Encoding::Utf8);

    // The value of key in section, with blanks and tabs around it removed.
    std::optional<std::u16string> get(std::u16string_view section, std::u16string_view key) const;
    const Section* section(std::u16string_view name) const;
    const std::vector<Section>& sections() const { return sections_; }

    // Sets the first entry of key in section, adding the section and the key when missing.
    void set(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    // Removes the first entry of key in section; false when there was none.
    bool erase(std::u16string_view section, std::u16string_view key);
    // Removes the whole section; false when there was none.
    bool erase_section(std::u16string_view section);

    // The file's text with "\r\n" line ends.
    std::string text(Encoding encoding = Encoding::Utf8) const;

private:
    Section& section_for_write(std::u16string_view name);
    std::vector<Section> sections_;
};

// Edits a settings file in place: loads it (a missing file reads as empty), lets edit change it, and
// when edit returns true replaces the file atomically (a temporary file beside it, then a rename), so a
// reader never sees half a file. Edits of one file within the process take turns. False when the file
// could not be written.
bool edit_settings_file(const std::filesystem::path& path, SettingsFile::Encoding encoding,
                        const std::function<bool(SettingsFile&)>& edit);

}  // namespace shared
