/*
 * Loads a file's bytes unchanged into one string.
 */
#include "base/file_contents.h"

#include <fstream>
#include <sstream>

namespace base {

std::optional<std::string> read_file_contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    // An empty file sets failbit on content only, so it gives an empty string.
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

}  // namespace base
