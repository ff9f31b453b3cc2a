// Word-processor files for the document tests: temporary folders, the project's templates made
// by scripts/make-cpd-template, and an independent read-back of a saved file with Python.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace test_support {

// A fresh folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

struct CommandRun {
    int exit_code = -1;
    std::string out;  // standard output and standard error together
};
// Runs a shell command line.
CommandRun run_command(const std::string& command_line);
std::string shell_quote(const std::string& text);

// "plain" (the site's template) or "controls" (a .dotx as other editors write them).
std::filesystem::path make_template(const std::filesystem::path& file, const std::string& variant = "plain");
std::filesystem::path site_template();

// tests/docx/read_docx.py's view of the file; fails the current test when the package is unsound.
nlohmann::json read_back_independently(const std::filesystem::path& file);

}  // namespace test_support
