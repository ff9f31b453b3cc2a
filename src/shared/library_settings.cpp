/*
 * Finds the settings file, reads single entries from it and turns configured names into absolute
 * paths. library_setting and installation_path both start from settings_path, which searches
 * afresh on each call; nothing is cached, so a changed file or environment variable counts from
 * the next call.
 */
#include "shared/library_settings.h"

#include <dlfcn.h>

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

std::vector<fs::path> candidate_paths() {
    std::vector<fs::path> paths{fs::path(kRelativePath)};
    // Two parent_path steps drop the file name and its folder: /opt/app/bin/prog gives
    // /opt/app/etc/tamberlo257.ini.
    for (const fs::path& file : {program_file(), library_file()})
        if (!file.empty())
            for (const char* relative : {kRelativePath, kInstalledPath})
                paths.push_back(file.parent_path().parent_path() / relative);
    paths.emplace_back("/etc/tamberlo257/tamberlo257.ini");
    paths.emplace_back("/etc/tamberlo257.ini");
    return paths;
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
    std::string path = settings_path();
    if (path.empty()) return std::nullopt;
    auto file = SettingsFile::load(path);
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
