/*
 * Replaces the include directives of a page by the files they name, recursively, and records for
 * each line of the result which file and line it came from. expand_includes returns a page without
 * directives as it is; otherwise an Expander copies the text between directives and calls itself
 * for each included file. The result also carries the stamp of each included file as it was taken
 * during the expansion. Any directive that cannot be followed ends the whole expansion with a
 * PageError placed at the including file's line.
 */
#include "host/page_includes.h"

#include <sys/stat.h>

#include <algorithm>

#include "automation/error.h"
#include "automation/strings.h"
#include "base/file_contents.h"
#include "host/page_error.h"
#include "host/site_paths.h"

namespace host {

namespace {

// Checked against the chain before a file joins it. The page itself is in the chain, so 32 nested
// includes below it pass and the next one fails.
constexpr int kMaxDepth = 32;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The word must be given in lower case, and at must not exceed the size of the text, or the
// unsigned subtraction would wrap.
bool starts_with_ignore_case(std::string_view text, size_t at, std::string_view word) {
    if (text.size() - at < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = text[at + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

// One "<!--#include kind="path"-->" directive found in a text. Both kinds resolve alike: a path
// starting with "/" from the site root, any other from the including file's folder.
struct Directive {
    size_t begin = 0, end = 0;  // of the whole directive
    std::string path;
    // Stays false for a directive that was recognised but cannot be read, so that include() can
    // report it with its place.
    bool well_formed = false;
};

size_t skip_blanks(std::string_view text, size_t at) {
    while (at < text.size() && is_blank(text[at])) ++at;
    return at;
}

// The next directive at or after from; begin == npos when there is none.
Directive next_directive(std::string_view text, size_t from) {
    Directive d;
    // Ordinary comments are passed over. Once "#include" is seen the directive is returned even
    // when the rest is wrong, so a mistyped include becomes an error and not silent page text.
    for (size_t at = text.find("<!--", from); at != std::string_view::npos; at = text.find("<!--", at + 4)) {
        size_t p = skip_blanks(text, at + 4);
        if (!starts_with_ignore_case(text, p, "#include")) continue;
        d.begin = at;
        size_t close = text.find("-->", p);
        // Without a closing mark the directive takes the rest of the text; it is then never well
        // formed.
        d.end = close == std::string_view::npos ? text.size() : close + 3;
        p = skip_blanks(text, p + 8);
        if (starts_with_ignore_case(text, p, "file")) {
            p += 4;
        } else if (starts_with_ignore_case(text, p, "virtual")) {
            p += 7;
        } else {
            return d;
        }
        p = skip_blanks(text, p);
        if (p >= text.size() || text[p] != '=') return d;
        p = skip_blanks(text, p + 1);
        if (p >= text.size() || text[p] != '"') return d;
        size_t quote = text.find('"', p + 1);
        if (quote == std::string_view::npos || quote > d.end) return d;
        d.path = std::string(text.substr(p + 1, quote - p - 1));
        // Only blanks may stand between the closing quote and the closing mark: file="a.inc"
        // followed by another word is malformed. So is an empty path.
        d.well_formed = close != std::string_view::npos && skip_blanks(text, quote + 1) == close && !d.path.empty();
        return d;
    }
    d.begin = std::string_view::npos;
    return d;
}

// folder + relative as a URL path with "." and ".." worked out; empty when it climbs above "/".
std::string joined_url(std::string_view folder, std::string_view relative) {
    // The folder is put directly before the path, so it must end with a slash. From "/forms/",
    // "../inc/./head.inc" drops "forms" and gives "/inc/head.inc", while "../../x" finds nothing
    // left to drop and gives an empty result.
    std::string whole = relative.starts_with('/') ? std::string(relative) : std::string(folder) + std::string(relative);
    std::vector<std::string_view> segments;
    std::string_view rest = whole;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") {
            if (segments.empty()) return {};
            segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    std::string url;
    for (std::string_view s : segments) url += "/" + std::string(s);
    return url;
}

// Both paths are resolved through symbolic links first, so a link in the site that leads elsewhere
// is outside. They are compared by whole components: "/srv/site2/a" is not inside "/srv/site". A
// path that cannot be resolved counts as outside.
bool inside(const std::filesystem::path& root, const std::filesystem::path& file) {
    std::error_code ec;
    auto base = std::filesystem::weakly_canonical(root, ec);
    if (ec) return false;
    auto real = std::filesystem::weakly_canonical(file, ec);
    if (ec) return false;
    auto [end_of_base, _] = std::mismatch(base.begin(), base.end(), real.begin(), real.end());
    return end_of_base == base.end();
}

[[noreturn]] void fail(int32_t number, const std::string& description, const std::string& file, int line) {
    throw PageError({number, automation::from_utf8(description), {}, file, line});
}

class Expander {
public:
    // lines starts with one entry and gains one per line break, so it has one more entry than the
    // text has breaks, and its last entry is the line now being written.
    Expander(const PagePlace& place, PageSource& out) : place_(place), out_(out) { out_.lines.push_back({0, 1}); }

    // Appends text (of file index file, its first line first_line) with its includes expanded.
    void expand(std::string_view text, int file, int first_line, const std::string& url) {
        chain_.push_back(url);
        int line = first_line;
        size_t at = 0;
        for (;;) {
            Directive d = next_directive(text, at);
            size_t stop = d.begin == std::string_view::npos ? text.size() : d.begin;
            line = append(text.substr(at, stop - at), file, line);
            if (d.begin == std::string_view::npos) break;
            include(d, file, line);
            // The directive's own line breaks still count in the including file.
            line += static_cast<int>(
                std::count(text.begin() + static_cast<long>(d.begin), text.begin() + static_cast<long>(d.end), '\n'));
            at = d.end;
        }
        chain_.pop_back();
    }

private:
    int append(std::string_view text, int file, int line) {
        for (char c : text) {
            out_.text += c;
            if (c == '\n') out_.lines.push_back({file, ++line});
        }
        return line;
    }

    void include(const Directive& d, int file, int line) {
        // This refers into out_.files, so it must not be used after the push_back below, which may
        // move the strings.
        const std::string& from = out_.files[static_cast<size_t>(file)];
        if (!d.well_formed)
            fail(automation::err::ScriptSyntaxError,
                 "an include needs the form <!--#include file=\"...\"--> or virtual=\"...\"", from, line);
        if (chain_.size() > kMaxDepth)
            fail(automation::err::ScriptSyntaxError,
                 "includes nest deeper than " + std::to_string(kMaxDepth) + " files", from, line);
        // A relative path starts from the file being expanded, the last in the chain, not from the
        // page. The worked-out form is also what the chain stores, so different spellings of one
        // path compare equal in the cycle check.
        const std::string url = joined_url(url_folder(chain_.back()), d.path);
        auto target = url.empty() ? std::nullopt : resolve_site_path(place_.root, url);
        if (!target || !inside(place_.root, *target))
            fail(automation::err::ScriptSyntaxError, "the include '" + d.path + "' is outside the site", from, line);
        // Only files still being expanded are in the chain, so including the same file twice in a
        // row is allowed, but a file that leads back to itself is not.
        if (std::find(chain_.begin(), chain_.end(), url) != chain_.end()) {
            std::string cycle;
            for (const std::string& u : chain_) cycle += u + " -> ";
            fail(automation::err::ScriptSyntaxError, "the include '" + url + "' is a cycle: " + cycle + url, from,
                 line);
        }
        std::optional<std::string> text = base::read_file_contents(*target);
        // A folder is reported as not found, whatever reading it gave.
        if (!text || std::filesystem::is_directory(*target))
            fail(automation::err::FileNotFound, "the include file '" + url + "' was not found", from, line);
        out_.included.push_back(stamp_of(*target));
        // Line entries refer to files by index, so this list only grows; a file included twice
        // gets two entries.
        out_.files.push_back(url);
        const int index = static_cast<int>(out_.files.size() - 1);
        // A directive that starts its line gives the line to the included file.
        if (out_.text.empty() || out_.text.back() == '\n') out_.lines.back() = {index, 1};
        expand(*text, index, 1, url);
        // The text after the directive goes on in the including file.
        out_.lines.back() = {file, line};
    }

    const PagePlace& place_;
    PageSource& out_;
    std::vector<std::string> chain_;  // URL paths of the files being expanded, outermost first
};

}  // namespace

// Lines below 1 give the first entry and lines past the end the last, so an odd line number from a
// script error still finds a place.
LineOrigin PageSource::origin(int line) const {
    if (lines.empty()) return {};
    size_t index = std::clamp<size_t>(line < 1 ? 0 : static_cast<size_t>(line - 1), 0, lines.size() - 1);
    return lines[index];
}

FileStamp stamp_of(const std::filesystem::path& file) {
    struct stat info {};
    // A file that cannot be read for its data gets time zero and the largest possible size, so its
    // stamp differs from the one it had while it existed.
    if (::stat(file.c_str(), &info) != 0) return {file, {}, static_cast<uintmax_t>(-1)};
    return {file, std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec),
            static_cast<uintmax_t>(info.st_size)};
}

// The label names the page in errors and in the file list, while its URL path is what relative
// includes and the cycle check start from.
PageSource expand_includes(std::string_view page, const std::string& label, const PagePlace& place) {
    PageSource out;
    out.files.push_back(label);
    // Most pages include nothing: their text is used as it is.
    if (next_directive(page, 0).begin == std::string_view::npos) {
        out.text = std::string(page);
        int line = 1;
        // Keeps the same rule as the Expander: one entry more than there are line breaks, all of
        // file 0.
        out.lines.push_back({0, line});
        for (char c : page)
            if (c == '\n') out.lines.push_back({0, ++line});
        return out;
    }
    Expander(place, out).expand(page, 0, 1, place.url_path);
    return out;
}

}  // namespace host
