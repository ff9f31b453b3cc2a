// The bytes of a whole file: settings files, database scripts, pages and static files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace base {

// Nothing when the file cannot be opened or read.
std::optional<std::string> read_file_contents(const std::filesystem::path& file);

}  // namespace base
