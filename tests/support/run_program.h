// Runs the built tamberlo257 program with arguments and collects what it printed and its exit code.
#pragma once

#include <string>
#include <vector>

namespace test_support {

struct ProgramRun {
    int exit_code = -1;
    std::string out, err;
};

ProgramRun run_program(const std::vector<std::string>& args);

}  // namespace test_support
