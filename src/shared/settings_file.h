// Reads INI-style settings files: "[section]" lines, "key=value" lines and ";" comment lines.
// Entries before the first section belong to the section "". Section and key names compare without
// regard to case; when a key appears twice in a section, the first one counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shared {

class SettingsFile {
public:
    struct Entry {
        std::u16string key, value;
    };
    struct Section {
        std::u16string name;
        std::vector<Entry> entries;  // in file order
    };

    // The settings of a UTF-8 text (a byte-order mark is skipped).
    static SettingsFile parse(std::string_view text);
    // The settings of a file; nothing when the file cannot be read.
    static std::optional<SettingsFile> load(const std::string& path);

    // The value of key in section, with blanks and tabs around it removed.
    std::optional<std::u16string> get(std::u16string_view section, std::u16string_view key) const;
    const Section* section(std::u16string_view name) const;
    const std::vector<Section>& sections() const { return sections_; }

private:
    Section& section_for_write(std::u16string name);
    std::vector<Section> sections_;
};

}  // namespace shared
