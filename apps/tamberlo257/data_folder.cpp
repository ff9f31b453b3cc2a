/*
 * Locates the data folder by looking for share/tamberlo257/db two levels above the program file,
 * else uses the build-time path.
 */
#include "data_folder.h"

#include "shared/library_settings.h"

namespace app {

std::filesystem::path data_folder() {
    std::error_code ec;
    std::filesystem::path installed = shared::program_file().parent_path().parent_path() / "share" / "tamberlo257";
    // Passing ec makes a failed lookup count as false instead of throwing.
    if (std::filesystem::is_directory(installed / "db", ec)) return installed;
    return TAMBERLO257_SOURCE_DIR;
}

}  // namespace app
