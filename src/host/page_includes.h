// Server-side includes, expanded before a page is compiled:
//   <!--#include file="header.inc"-->        relative to the folder of the file that includes it
//   <!--#include virtual="/common/x.inc"-->   from the site root ("x.inc" without "/": as file)
// Included files may include others. A missing file (error 53), a cycle, or a path that leaves the
// site root (error 1002) fails the page's compilation, named at the line of the directive, with
// paths as URL paths under the site root, never as paths of the machine.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// Where a page lives: the site root and the page's URL path under it ("/forms/x.page").
struct PagePlace {
    std::filesystem::path root;
    std::string url_path;
};

// Where a line of the expanded text came from.
struct LineOrigin {
    int file = 0;  // index into PageSource::files
    int line = 1;
};

// A file an expansion read, as it was then, to tell when the page must be compiled again.
struct FileStamp {
    std::filesystem::path path;
    std::chrono::nanoseconds mtime{};
    uintmax_t size = 0;
    bool operator==(const FileStamp&) const = default;
};

struct PageSource {
    std::string text;                // the page with every include expanded
    std::vector<std::string> files;  // files[0] is the page's label, then the included URL paths
    std::vector<LineOrigin> lines;   // the origin of each line of text (index 0 is line 1)
    std::vector<FileStamp> included;

    // The origin of a line of text (a line past the end gives the last one).
    LineOrigin origin(int line) const;
};

// Expands the includes of page (named label in errors). Throws PageError.
PageSource expand_includes(std::string_view page, const std::string& label, const PagePlace& place);

// The file's stamp now; size -1 (as uintmax_t) and no time when it cannot be read.
FileStamp stamp_of(const std::filesystem::path& file);

}  // namespace host
