// Reads the version record that the build writes into the library and the program (an ELF note named
// "tamberlo257"), without loading or running the file.
#pragma once

#include <filesystem>
#include <string>

namespace utilities {

// The version text; "" when the file is missing, is not an ELF file or carries no record.
std::u16string file_version(const std::filesystem::path& file);

}  // namespace utilities
