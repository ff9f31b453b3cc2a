// Maps the path of a request onto a file under the site's root folder. Paths that could leave the
// root (a ".." segment, an absolute path, a back-slash or a NUL) map to nothing.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace host {

// url_path is the decoded path of the request ("/forms/protected.page").
std::optional<std::filesystem::path> resolve_site_path(const std::filesystem::path& root, std::string_view url_path);

// The same path relative to the root, its segments joined with "/" ("forms/protected.page"; "" for
// the root itself), or nullopt.
std::optional<std::string> site_relative_path(std::string_view url_path);

// The URL folder of a page's URL path ("/forms/" for "/forms/protected.page").
std::string_view url_folder(std::string_view url_path);

}  // namespace host
