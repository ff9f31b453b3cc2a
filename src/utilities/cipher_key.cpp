#include "utilities/cipher_key.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "automation/error.h"
#include "automation/strings.h"
#include "shared/settings_file.h"

namespace utilities {

namespace fs = std::filesystem;

namespace {

constexpr const char* kKeyVariable = "TAMBERLO257_CIPHER_KEY";
constexpr const char* kConfigVariable = "TAMBERLO257_CONFIG";
constexpr const char* kRelativePath = "etc/tamberlo257.ini";

std::vector<fs::path> candidate_paths() {
    std::vector<fs::path> paths{fs::path(kRelativePath)};
    std::error_code ec;
    fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) paths.push_back(program.parent_path().parent_path() / kRelativePath);
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&component_cipher_key), &info) && info.dli_fname) {
        fs::path library = fs::absolute(info.dli_fname, ec);
        if (!ec) paths.push_back(library.parent_path().parent_path() / kRelativePath);
    }
    paths.emplace_back("/etc/tamberlo257.ini");
    return paths;
}

}  // namespace

std::string settings_path() {
    if (const char* configured = std::getenv(kConfigVariable); configured && *configured) return configured;
    for (const auto& p : candidate_paths()) {
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

std::u16string component_cipher_key() {
    if (const char* key = std::getenv(kKeyVariable); key && *key) return automation::from_utf8(key);
    std::string path = settings_path();
    std::u16string where;
    if (path.empty()) {
        where = u"no settings file " + automation::ascii(kRelativePath) + u" was found";
    } else if (auto file = shared::SettingsFile::load(path)) {
        if (auto key = file->get(u"", u"CipherKey"); key && !key->empty()) return *key;
        where = u"the settings file " + automation::from_utf8(path) + u" has no CipherKey entry";
    } else {
        where = u"the settings file " + automation::from_utf8(path) + u" cannot be read";
    }
    automation::raise(automation::err::InvalidCall,
                      u"the cipher key is not set: set the environment variable " + automation::ascii(kKeyVariable) +
                          u" or the CipherKey entry of the settings file (" + where + u"; " +
                          automation::ascii(kConfigVariable) + u" chooses the file)");
}

}  // namespace utilities
