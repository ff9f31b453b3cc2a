/*
 * Holds a settings file as sections, each an ordered list of entries, so that an edited file can
 * be written back with its comments in place. Parsing puts each line under the section last
 * opened; a line that is neither header nor key=value becomes a verbatim entry, which key lookups,
 * changes and removals pass over. An in-place edit takes the file's lock, loads, runs the caller's
 * callback and swaps in the new text by rename.
 */
#include "shared/settings_file.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <map>
#include <mutex>

#include "automation/strings.h"
#include "base/file_contents.h"

namespace shared {

namespace fs = std::filesystem;

namespace {

std::string_view trim_space(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string encode(std::u16string_view text, SettingsFile::Encoding encoding) {
    return encoding == SettingsFile::Encoding::Windows1252 ? automation::to_windows1252(text)
                                                           : automation::to_utf8(text);
}

// One lock per settings file (by absolute path) for edits within the process.
std::mutex& file_lock(const fs::path& path) {
    // guard protects only the map and is released on return. The returned reference stays valid
    // because a std::map never moves its elements and none is erased here.
    static std::mutex guard;
    static std::map<std::string, std::mutex> locks;
    std::error_code ec;
    // Links and dots are resolved so that two spellings of one path share a lock; with two locks,
    // one edit could overwrite the other.
    fs::path key = fs::weakly_canonical(fs::absolute(path, ec), ec);
    std::lock_guard<std::mutex> hold(guard);
    return locks[key.string()];
}

bool replace_file(const fs::path& path, const std::string& content) {
    fs::path temporary = path;
    static std::atomic<unsigned> counter{0};
    // Process id plus counter keeps concurrent writers from sharing a temporary file. It lies
    // beside the target because a rename cannot cross file systems.
    temporary += ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ec;
            fs::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temporary, path, ec);
    if (ec) fs::remove(temporary, ec);
    return !ec;
}

}  // namespace

SettingsFile SettingsFile::parse(std::string_view text, Encoding encoding) {
    std::string converted;
    if (encoding == Encoding::Windows1252) {
        // The rest of the parser reads UTF-8 bytes. converted is declared outside the branch
        // because text stays a view into it until the loop ends.
        converted = automation::to_utf8(automation::from_windows1252(text));
        text = converted;
    } else if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    SettingsFile file;
    Section* current = nullptr;
    // Keeps the line with its own blanks. current is reassigned from each section_for_write call,
    // since adding a section may reallocate the vector and leave an older pointer dangling.
    auto keep_verbatim = [&](std::string_view line) {
        if (!current) current = &file.section_for_write(u"");
        current->entries.push_back({{}, automation::from_utf8(line), true});
    };
    while (!text.empty()) {
        size_t eol = text.find('\n');
        std::string_view raw = text.substr(0, eol);
        if (raw.ends_with('\r')) raw.remove_suffix(1);
        std::string_view line = trim_space(raw);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        if (line.empty() || line.front() == ';') {
            keep_verbatim(raw);
            continue;
        }
        if (line.front() == '[') {
            size_t close = line.find(']');
            if (close == std::string_view::npos) {
                keep_verbatim(raw);  // not a section line: ignored
                continue;
            }
            // A header seen again, in any letter case, reopens the earlier section, so its later
            // entries are merged there.
            current = &file.section_for_write(automation::from_utf8(trim_space(line.substr(1, close - 1))));
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            keep_verbatim(raw);  // neither entry nor section: ignored
            continue;
        }
        if (!current) current = &file.section_for_write(u"");
        // Only the first "=" splits: "url=a=b" gives key "url" and value "a=b".
        current->entries.push_back({automation::from_utf8(trim_space(line.substr(0, eq))),
                                    automation::from_utf8(trim_space(line.substr(eq + 1)))});
    }
    return file;
}

std::optional<SettingsFile> SettingsFile::load(const fs::path& path, Encoding encoding) {
    std::optional<std::string> content = base::read_file_contents(path);
    if (!content) return std::nullopt;
    return parse(*content, encoding);
}

SettingsFile::Section& SettingsFile::section_for_write(std::u16string_view name) {
    for (auto& s : sections_)
        if (automation::equals_ignore_case(s.name, name)) return s;
    sections_.push_back({std::u16string(name), {}});
    return sections_.back();
}

const SettingsFile::Section* SettingsFile::section(std::u16string_view name) const {
    for (const auto& s : sections_)
        if (automation::equals_ignore_case(s.name, name)) return &s;
    return nullptr;
}

// An entry with nothing after "=" yields an empty string, unlike a missing key or section, which
// yields nullopt.
std::optional<std::u16string> SettingsFile::get(std::u16string_view section_name, std::u16string_view key) const {
    if (const Section* s = section(section_name))
        for (const auto& e : s->entries)
            if (!e.verbatim && automation::equals_ignore_case(e.key, key)) return e.value;
    return std::nullopt;
}

// An existing entry keeps its place and its key's spelling; only the value changes. With the
// entries a=1 and a blank line, setting b gives a=1, b, blank.
void SettingsFile::set(std::u16string_view section_name, std::u16string_view key, std::u16string_view value) {
    Section& s = section_for_write(section_name);
    for (auto& e : s.entries)
        if (!e.verbatim && automation::equals_ignore_case(e.key, key)) {
            e.value = value;
            return;
        }
    // After the last entry, before the blank lines that separate it from the next section.
    auto at = s.entries.end();
    while (at != s.entries.begin() && std::prev(at)->verbatim && std::prev(at)->value.empty()) --at;
    s.entries.insert(at, {std::u16string(key), std::u16string(value)});
}

// Only the first match goes, so a duplicate further down becomes the one get() returns.
bool SettingsFile::erase(std::u16string_view section_name, std::u16string_view key) {
    for (auto& s : sections_)
        if (automation::equals_ignore_case(s.name, section_name))
            for (auto e = s.entries.begin(); e != s.entries.end(); ++e)
                if (!e->verbatim && automation::equals_ignore_case(e->key, key)) {
                    s.entries.erase(e);
                    return true;
                }
    return false;
}

// Comments and blank lines go with it, including those just above the next header, since parse
// stored them in this section.
bool SettingsFile::erase_section(std::u16string_view section_name) {
    for (auto s = sections_.begin(); s != sections_.end(); ++s)
        if (automation::equals_ignore_case(s->name, section_name)) {
            sections_.erase(s);
            return true;
        }
    return false;
}

// A "" section that is not the first is written as "[]", which parse reads back as "".
std::string SettingsFile::text(Encoding encoding) const {
    std::u16string out;
    for (const auto& s : sections_) {
        // Entries before the first section stay without a header.
        if (!(s.name.empty() && &s == &sections_.front())) out += u"[" + s.name + u"]\r\n";
        for (const auto& e : s.entries) out += (e.verbatim ? e.value : e.key + u"=" + e.value) + u"\r\n";
    }
    return encode(out, encoding);
}

bool edit_settings_file(const fs::path& path, SettingsFile::Encoding encoding,
                        const std::function<bool(SettingsFile&)>& edit) {
    // Held while the callback runs, so an edit that calls edit_settings_file on the same path
    // would deadlock.
    std::lock_guard<std::mutex> hold(file_lock(path));
    std::error_code ec;
    if (fs::is_directory(path, ec)) return false;
    std::optional<SettingsFile> loaded = SettingsFile::load(path, encoding);
    // A file that exists but cannot be read is left alone rather than replaced by an empty one.
    if (!loaded && fs::exists(path, ec)) return false;
    SettingsFile file = loaded ? std::move(*loaded) : SettingsFile{};
    if (!edit(file)) return true;
    return replace_file(path, file.text(encoding));
}

}  // namespace shared
