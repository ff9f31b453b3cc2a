#include "shared/library_settings.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdlib>
#include <vector>

#include "automation/strings.h"
#include "shared/settings_file.h"

namespace shared {

namespace fs = std::filesystem;

namespace {

constexpr const char* kConfigVariable = "TAMBERLO257_CONFIG";
constexpr const char* kRelativePath = "etc/tamberlo257.ini";
constexpr const char* kInstalledPath = "etc/tamberlo257/tamberlo257.ini";

// The places looked at, found once: the program's and this library's files stay where they are
// while the process runs (the first place is relative to the current directory when looked at).
const std::vector<fs::path>& candidate_paths() {
    static const std::vector<fs::path> paths = [] {
        std::vector<fs::path> found{fs::path(kRelativePath)};
        for (const fs::path& file : {program_file(), library_file()})
            if (!file.empty())
                for (const char* relative : {kRelativePath, kInstalledPath})
                    found.push_back(file.parent_path().parent_path() / relative);
        found.emplace_back("/etc/tamberlo257/tamberlo257.ini");
        found.emplace_back("/etc/tamberlo257.ini");
        return found;
    }();
    return paths;
}

// The settings file as this thread last read it, with what tells a later version of the file
// apart: its device and inode (a file replaced by a rename), size and modification and change
// times (a file edited in place; the change time cannot be set back).
struct ReadSettings {
    std::string path;
    struct stat version {};
    std::optional<SettingsFile> file;
};
thread_local ReadSettings read_settings;

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool same_version(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size && same_time(a.st_mtim, b.st_mtim) &&
           same_time(a.st_ctim, b.st_ctim);
}

// A file changed in the last two seconds may change again within the same tick of the file
// system's clock, leaving its times as they were: such a file is read again on every use.
bool settled(const struct stat& version) {
    constexpr time_t kSettledSeconds = 2;
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return version.st_ctim.tv_sec + kSettledSeconds < now.tv_sec;
}

// The settings file at path: the one read before while the file is unchanged, else read anew;
// nothing when it cannot be read.
const SettingsFile* settings_file_at(const std::string& path) {
    struct stat version {};
    if (::stat(path.c_str(), &version) != 0) {
        read_settings = {};
        return nullptr;
    }
    const bool unchanged = read_settings.file && read_settings.path == path &&
                           same_version(read_settings.version, version) && settled(version);
    if (!unchanged) read_settings = {path, version, SettingsFile::load(path)};
    return read_settings.file ? &*read_settings.file : nullptr;
}

// The installation a settings file belongs to: the folder holding its etc/.
fs::path installation_root(const fs::path& settings_file) {
    // /opt/app/etc/tamberlo257/tamberlo257.ini climbs to etc and gives /opt/app. With no etc above
    // it, /srv/conf/my.ini gives /srv.
    fs::path folder = settings_file.parent_path();
    for (fs::path at = folder; !at.empty() && at != at.parent_path(); at = at.parent_path())
        if (at.filename() == "etc") return at.parent_path();
    return folder.parent_path();
}

}  // namespace

fs::path library_file() {
    Dl_info info{};
    // dladdr maps this function's own address to the binary that holds it.
    if (!dladdr(reinterpret_cast<void*>(&library_file), &info) || !info.dli_fname) return {};
    std::error_code ec;
    fs::path library = fs::absolute(info.dli_fname, ec);
    return ec ? fs::path() : library;
}

fs::path program_file() {
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : program;
}

std::string settings_path() {
    // A configured path is returned without a check that it exists, so a wrong one yields no
    // settings rather than falling through to the search.
    if (const char* configured = std::getenv(kConfigVariable); configured && *configured) return configured;
    for (const auto& p : candidate_paths()) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::optional<std::u16string> library_setting(std::u16string_view key) {
    const std::string path = settings_path();
    if (path.empty()) return std::nullopt;
    const SettingsFile* file = settings_file_at(path);
    if (!file) return std::nullopt;
    return file->get(u"", key);
}

fs::path installation_path(std::u16string_view key, const fs::path& fallback) {
    std::optional<std::u16string> configured = library_setting(key);
    fs::path wanted = configured && !configured->empty() ? fs::path(automation::to_utf8(*configured)) : fallback;
    if (wanted.is_absolute()) return wanted;
    std::error_code ec;
    std::string settings = settings_path();
    // Made absolute first, because the relative candidate etc/tamberlo257.ini would otherwise give
    // an empty root.
    fs::path root = settings.empty() ? fs::current_path(ec) : installation_root(fs::absolute(settings, ec));
    return root / wanted;
}

}  // namespace shared
