#include "shared/settings_file.h"

#include "automation/strings.h"
#include "shared/file_contents.h"

namespace shared {

namespace {

std::string_view trim_space(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

SettingsFile SettingsFile::parse(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    SettingsFile file;
    Section* current = nullptr;
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view line = trim_space(text.substr(0, eol));
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            size_t close = line.find(']');
            if (close == std::string_view::npos) continue;  // not a section line: ignored
            current = &file.section_for_write(automation::from_utf8(trim_space(line.substr(1, close - 1))));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;  // neither entry nor section: ignored
        if (!current) current = &file.section_for_write(u"");
        current->entries.push_back({automation::from_utf8(trim_space(line.substr(0, eq))),
                                    automation::from_utf8(trim_space(line.substr(eq + 1)))});
    }
    return file;
}

std::optional<SettingsFile> SettingsFile::load(const std::string& path) {
    std::optional<std::string> content = read_file_contents(path);
    if (!content) return std::nullopt;
    return parse(*content);
}

SettingsFile::Section& SettingsFile::section_for_write(std::u16string name) {
    for (auto& s : sections_)
        if (automation::equals_ignore_case(s.name, name)) return s;
    sections_.push_back({std::move(name), {}});
    return sections_.back();
}

const SettingsFile::Section* SettingsFile::section(std::u16string_view name) const {
    for (const auto& s : sections_)
        if (automation::equals_ignore_case(s.name, name)) return &s;
    return nullptr;
}

std::optional<std::u16string> SettingsFile::get(std::u16string_view section_name, std::u16string_view key) const {
    if (const Section* s = section(section_name))
        for (const auto& e : s->entries)
            if (automation::equals_ignore_case(e.key, key)) return e.value;
    return std::nullopt;
}

}  // namespace shared
