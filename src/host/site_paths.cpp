/*
 * Checks a decoded URL path segment by segment and rebuilds it as a clean relative path, which
 * resolve_site_path() joins to the root. No percent-decoding happens here, so callers must decode
 * first.
 */
#include "host/site_paths.h"

namespace host {

std::optional<std::string> site_relative_path(std::string_view url_path) {
    if (url_path.empty() || url_path.front() != '/') return std::nullopt;
    std::string_view rest = url_path.substr(1);
    if (!rest.empty() && rest.front() == '/') return std::nullopt;  // "//etc/passwd": an absolute path
    if (rest.find('\\') != std::string_view::npos || rest.find('\0') != std::string_view::npos) return std::nullopt;
    std::string relative;
    relative.reserve(rest.size());
    size_t at = 0;
    // The <= lets an empty rest or a trailing slash end in one empty segment, which is skipped:
    // "/a//./b/" gives "a/b".
    while (at <= rest.size()) {
        size_t slash = rest.find('/', at);
        std::string_view segment =
            rest.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
        // Refused even where it would stay inside the root, as in "/a/../b".
        if (segment == "..") return std::nullopt;
        if (!segment.empty() && segment != ".") {
            if (!relative.empty()) relative += '/';
            relative += segment;
        }
        if (slash == std::string_view::npos) break;
        at = slash + 1;
    }
    return relative;
}

std::optional<std::filesystem::path> resolve_site_path(const std::filesystem::path& root, std::string_view url_path) {
    auto relative = site_relative_path(url_path);
    if (!relative) return std::nullopt;
    // The relative part must not start with "/", or the join would discard root.
    return root / std::filesystem::path(*relative);
}

std::string_view url_folder(std::string_view url_path) {
    size_t slash = url_path.rfind('/');
    return slash == std::string_view::npos ? std::string_view("/") : url_path.substr(0, slash + 1);
}

}  // namespace host
