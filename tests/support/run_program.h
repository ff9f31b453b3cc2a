// Runs the built tamberlo257 program with arguments and collects what it printed and its exit code.
#pragma once

#include <string>
#include <vector>

namespace test_support {

struct ProgramRun {
    int exit_code = -1;
    std::string out, err;
};

// timeout_seconds > 0: the program is stopped after that long (exit code 124), so a program that
// should have ended at once cannot hang the test.
ProgramRun run_program(const std::vector<std::string>& args, int timeout_seconds = 0);

}  // namespace test_support
