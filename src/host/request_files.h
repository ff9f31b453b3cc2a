// Files a page makes for one request (a document it sends, for example), in the site's data folder
// (the settings folder, var/ by default, under tmp/): each has a name of its own, so requests never
// share one, and all are removed when the request ends, sent or not.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host {

class RequestFiles {
public:
    RequestFiles() = default;
    RequestFiles(const RequestFiles&) = delete;
    RequestFiles& operator=(const RequestFiles&) = delete;
    ~RequestFiles();  // removes every file made

    // A new path ending in extension (".docx": a dot and up to 8 letters or digits; error 5 otherwise).
    // The folder exists; the file does not yet.
    std::filesystem::path make(const std::u16string& extension);

    // The folder the files go in.
    static std::filesystem::path folder();

private:
    std::vector<std::filesystem::path> made_;
};

}  // namespace host
