/*
 * Looks up a file's lower-cased extension in a fixed table and falls back to a general binary
 * type.
 */
#include "host/content_types.h"

#include <algorithm>
#include <map>

namespace host {

std::string content_type_of(const std::filesystem::path& file) {
    // Built on the first call and only read afterwards, so concurrent calls can share it.
    static const std::map<std::string, std::string> types = {
        {".css", "text/css; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".html", "text/html; charset=utf-8"},
        {".htm", "text/html; charset=utf-8"},
        {".txt", "text/plain; charset=utf-8"},
        {".json", "application/json"},
        {".xml", "application/xml"},
        {".gif", "image/gif"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".pdf", "application/pdf"},
        {".woff", "font/woff"},
        {".woff2", "font/woff2"},
    };
    // Only the last extension counts: "a.min.js" gives ".js", and a name without one gives an
    // empty string, which is not in the table.
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto it = types.find(extension);
    return it == types.end() ? "application/octet-stream" : it->second;
}

}  // namespace host
