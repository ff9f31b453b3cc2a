/*
 * Gives the document tests their temporary folders and runs the Python scripts that make a
 * template and read a package back. Both scripts go through run_command, which returns the output
 * and exit code together, so a failed check can show what the script printed.
 */
#include "support/docx_files.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>

namespace test_support {

namespace {

const std::filesystem::path kSource = TAMBERLO257_SOURCE_DIR;

}  // namespace

TempFolder::TempFolder() {
    // mkdtemp writes the final name over the X characters, so it needs a buffer it may change, and
    // pattern holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tamberlo257-docx-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // Gives the owner access again in case a test took it away, since the removal would fail
    // without it. Errors go into ec because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    // An apostrophe cannot stand inside single quotes, so the quotes are closed, an escaped one is
    // added and they are opened again: it's becomes 'it'\''s'.
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

CommandRun run_command(const std::string& command_line) {
    CommandRun run;
    FILE* pipe = ::popen((command_line + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    // Reads to the end before pclose waits, so a command with much output is not left stuck on a
    // full pipe.
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
    int status = ::pclose(pipe);
    // A command ended by a signal has no exit code and is reported as -1.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::filesystem::path make_template(const std::filesystem::path& file, const std::string& variant) {
    CommandRun run = run_command("python3 " + shell_quote((kSource / "scripts/make-cpd-template").string()) +
                                 " --variant " + variant + " --out " + shell_quote(file.string()));
    EXPECT_EQ(run.exit_code, 0) << run.out;
    return file;
}

std::filesystem::path site_template() {
    return kSource / "site/cpd/statement-template.docx";
}

nlohmann::json read_back_independently(const std::filesystem::path& file) {
    CommandRun run = run_command("python3 " + shell_quote((kSource / "tests/docx/read_docx.py").string()) + " " +
                                 shell_quote(file.string()));
    EXPECT_EQ(run.exit_code, 0) << "unsound package " << file << ": " << run.out;
    // The expectation above only records the failure, so this return keeps an error message from
    // being parsed as JSON.
    if (run.exit_code != 0) return nlohmann::json::object();
    return nlohmann::json::parse(run.out);
}

}  // namespace test_support
