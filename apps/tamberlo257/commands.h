// The subcommands of the program. Each takes the arguments after its name and returns the exit code.
#pragma once

#include <string>
#include <vector>

namespace app {

using Args = std::vector<std::string>;

int call_command(const Args& args);
int init_db_command(const Args& args);
int register_command(const Args& args);
int run_command(const Args& args);
int serve_command(const Args& args);

// Thrown for a command line that cannot be used; main prints it with the usage.
struct UsageError {
    std::string message;
};

}  // namespace app
