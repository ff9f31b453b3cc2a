// The library's own settings file (etc/tamberlo257.ini) and the installation folders it names.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace shared {

// The settings file: TAMBERLO257_CONFIG when set, else the first etc/tamberlo257.ini found in the current
// directory, next to the running program (PROGRAM_DIR/../etc, or ../etc/tamberlo257 as installed), next
// to this library (LIB_DIR/../etc, which covers a build directory inside the source tree, or
// ../etc/tamberlo257 in an installation prefix), or /etc/tamberlo257/tamberlo257.ini or
// /etc/tamberlo257.ini. Empty when none exists.
std::string settings_path();

// The absolute path of this library's file, and of the running program.
std::filesystem::path library_file();
std::filesystem::path program_file();

// An entry of the settings file; nothing when there is no file or no such entry. The file is read
// once per thread and again whenever it has changed since.
std::optional<std::u16string> library_setting(std::u16string_view key);

// A folder or file of the installation: the setting key when present, else fallback; a relative
// path is taken from the installation root (the folder holding the etc/ of the settings file, or the
// current directory when there is no settings file).
std::filesystem::path installation_path(std::u16string_view key, const std::filesystem::path& fallback);

}  // namespace shared
