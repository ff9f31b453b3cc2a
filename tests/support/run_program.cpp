/*
 * Runs the program through the shell, taking its standard output from a pipe and its standard
 * error from a temporary file, and returns both with the exit code.
 */
#include "support/run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace test_support {

namespace {

std::string shell_quoted(const std::string& arg) {
    std::string q = "'";
    // A single quote cannot stand inside single quotes, so it ends the quoting, adds an escaped
    // quote and starts again: it's becomes 'it'\''s'.
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

ProgramRun run_program(const std::vector<std::string>& args) {
    static int counter = 0;
    // The process id and the counter keep parallel test processes and successive runs apart.
    const std::filesystem::path err_file =
        std::filesystem::temp_directory_path() /
        ("tamberlo257-stderr-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::string command = shell_quoted(TAMBERLO257_BINARY_DIR "/tamberlo257");
    for (const auto& a : args) command += " " + shell_quoted(a);
    command += " 2>" + shell_quoted(err_file.string());
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
    // pclose waits for the shell to end, so the error file is read only afterwards.
    int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream err;
    err << std::ifstream(err_file).rdbuf();
    run.err = err.str();
    std::filesystem::remove(err_file);
    return run;
}

}  // namespace test_support
