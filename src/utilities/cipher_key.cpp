/*
 * Looks for the component key in the environment first and in the settings file second, and raises
 * one error when neither gives it. Each way the file can fail leaves its own reason in where, so
 * the message tells a missing file, an unreadable one and a missing entry apart.
 */
#include "utilities/cipher_key.h"

#include <cstdlib>

#include "automation/error.h"
#include "automation/strings.h"
#include "shared/library_settings.h"
#include "shared/settings_file.h"

namespace utilities {

namespace {

constexpr const char* kKeyVariable = "TAMBERLO257_CIPHER_KEY";
constexpr const char* kConfigVariable = "TAMBERLO257_CONFIG";
constexpr const char* kRelativePath = "etc/tamberlo257.ini";

}  // namespace

std::u16string component_cipher_key() {
    // getenv gives null for an unset variable, so the pointer is tested before its first character
    // is read.
    if (const char* key = std::getenv(kKeyVariable); key && *key) return automation::from_utf8(key);
    std::string path = shared::settings_path();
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
