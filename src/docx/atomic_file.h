// Writes a whole file so that readers see the old file or the new one, never a part of it: the
// bytes go to a temporary file beside the target, which is then renamed into place.
#pragma once

#include <filesystem>
#include <string_view>

namespace docx {

// Error 75 (path/file access) naming the file when it cannot be written; the temporary file is
// removed and the target left as it was.
void write_file_atomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace docx
