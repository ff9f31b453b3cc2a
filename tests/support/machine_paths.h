// Finds paths of this machine in what a user is shown (error pages): the source, build and
// temporary folders, or any absolute path whose first folder exists here ("/tmp/...", "/usr/...").
#pragma once

#include <string>
#include <string_view>

namespace test_support {

// The first such path in text, or "" when there is none.
std::string machine_path_in(std::string_view text);

}  // namespace test_support
