// The content type of a static file, by its extension.
#pragma once

#include <filesystem>
#include <string>

namespace host {

std::string content_type_of(const std::filesystem::path& file);

}  // namespace host
