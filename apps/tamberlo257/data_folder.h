// Where the program finds its data (database scripts): PREFIX/share/tamberlo257 when it runs
// installed, else the source tree it was built from.
#pragma once

#include <filesystem>

namespace app {

std::filesystem::path data_folder();

}  // namespace app
