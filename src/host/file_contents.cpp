/*
 * Opens the file in binary mode, so no line-end translation alters the bytes, and streams it into
 * a string.
 */
#include "host/file_contents.h"

#include <fstream>
#include <sstream>

namespace host {

std::optional<std::string> read_file_contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    return std::move(content).str();
}

}  // namespace host
