/*
 * Searches a text first for the known folders, then tries each slash that could begin an absolute
 * path against the folders that really exist under the root.
 */
#include "support/machine_paths.h"

#include <filesystem>

namespace test_support {

std::string machine_path_in(std::string_view text) {
    for (std::string folder : {std::string(TAMBERLO257_SOURCE_DIR), std::string(TAMBERLO257_BINARY_DIR),
                               std::filesystem::temp_directory_path().string()}) {
        if (size_t at = text.find(folder); at != std::string_view::npos) return std::string(text.substr(at, 80));
    }
    for (size_t at = text.find('/'); at != std::string_view::npos; at = text.find('/', at + 1)) {
        if (at > 0 && std::string_view("/<>").find(text[at - 1]) != std::string_view::npos) continue;  // "</p>", "//"
        size_t second = text.find('/', at + 1);
        // Without a second slash no later candidate can have a complete first folder either.
        if (second == std::string_view::npos) break;
        std::string_view first = text.substr(at + 1, second - at - 1);
        if (first.empty() || first.find_first_of(" \t\r\n\"'<>") != std::string_view::npos) continue;
        std::error_code ec;
        // With the error_code form a name the system cannot look up counts as no folder instead of
        // throwing.
        if (std::filesystem::is_directory(std::filesystem::path("/") / std::string(first), ec))
            return std::string(text.substr(at, 80));
    }
    return {};
}

}  // namespace test_support
