// The bytes of a whole file, as the host reads pages and static files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

// Nothing when the file cannot be opened.
std::optional<std::string> read_file_contents(const std::filesystem::path& file);

}  // namespace host
