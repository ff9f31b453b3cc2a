/*
 * Turns page failures into text, in full or in a form fit for a page's user. as_shown passes each
 * text of a failure through hide_machine_details, which works in three passes: whole connection
 * strings, then the values of single connection-string keys, then file paths. The whole strings
 * must go first, since a string whose values had already been replaced would no longer be found.
 */
#include "host/page_error.h"

#include <filesystem>

#include "automation/strings.h"

namespace host {

// The base class is built before failure_, so describe() reads the failure before it is moved
// from. what() is fixed at that moment: a change made later through failure() does not show in it.
PageError::PageError(PageFailure failure) : std::runtime_error(describe(failure)), failure_(std::move(failure)) {}

std::string describe(const PageFailure& failure) {
    std::string text = "Error " + std::to_string(failure.number) + ": " + automation::to_utf8(failure.description);
    if (!failure.file.empty()) {
        text += " (" + failure.file;
        if (failure.line > 0) text += ", line " + std::to_string(failure.line);
        text += ")";
    }
    return text;
}

namespace {

bool is_space(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Characters that may stand right before a path in a message: "open /x", "'/x'", "(/x", "=/x".
bool opens_path(char16_t c) {
    return is_space(c) || std::u16string_view(u"\"'(=:,[<").find(c) != std::u16string_view::npos;
}

// Where a path in a message ends.
bool ends_path(char16_t c) {
    return is_space(c) || std::u16string_view(u"\"'),;]>").find(c) != std::u16string_view::npos;
}

// Folds ASCII letters only, which is enough for the keys it is compared with.
char16_t folded(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

// The key must already be in lower case, and at must not lie past the end of the text, or the
// unsigned subtraction would wrap.
bool starts_with_folded(std::u16string_view text, size_t at, std::u16string_view lower_key) {
    if (text.size() - at < lower_key.size()) return false;
    for (size_t i = 0; i < lower_key.size(); ++i)
        if (folded(text[at + i]) != lower_key[i]) return false;
    return true;
}

// "/tmp/x/site.db" names a place of this machine when its first folder is one of the file system's
// ("/tmp"), unlike a site's URL path ("/forms/protected.page").
bool is_machine_path(const std::string& path) {
    // For "/tmp/x/site.db" the second slash is at 4, so "/tmp" is looked up on the disk. A path
    // with a single slash, or a lookup that fails, counts as not of this machine.
    size_t second = path.find('/', 1);
    if (second == std::string::npos || second == 1) return false;  // "//host/x" is a URL's
    std::error_code ec;
    return std::filesystem::exists(path.substr(0, second), ec);
}

std::u16string shown_path(const std::string& path, std::string_view site_root) {
    std::string root(site_root);
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // The character after the root must be a slash: with root "/srv/site", "/srv/site/a/b.page"
    // becomes "a/b.page", but "/srv/site2/x.db" is not below it and becomes "x.db".
    if (!root.empty() && path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
        path[root.size()] == '/')
        return automation::from_utf8(path.substr(root.size() + 1));
    if (path == root) return u".";
    size_t last = path.find_last_of('/');
    std::string name = path.substr(last + 1);
    return automation::from_utf8(name.empty() ? std::string("(a folder)") : name);
}

}  // namespace

std::u16string hide_machine_details(std::u16string_view text, std::string_view site_root,
                                    const std::vector<std::u16string>& connection_strings) {
    std::u16string out(text);
    for (const std::u16string& cs : connection_strings) {
        if (cs.empty()) continue;
        for (size_t at = out.find(cs); at != std::u16string::npos; at = out.find(cs, at + 1))
            out.replace(at, cs.size(), u"(the connection string)");
    }
    // The values of the keys a connection string names its database and its login with.
    static const std::u16string_view keys[] = {u"data source=", u"password=", u"pwd=",    u"user id=",
                                               u"uid=",         u"dsn=",      u"server=", u"dbq="};
    for (size_t at = 0; at < out.size(); ++at) {
        for (std::u16string_view key : keys) {
            // A key counts only at the start of the text or after a separator, so "mypwd=" is left
            // alone.
            if ((at > 0 && !opens_path(out[at - 1]) && out[at - 1] != u';') || !starts_with_folded(out, at, key))
                continue;
            size_t from = at + key.size(), to = from;
            while (to < out.size() && out[to] != u';' && !is_space(out[to]) && out[to] != u'"' && out[to] != u'\'')
                ++to;
            // "pwd=abc;uid=x" becomes "pwd=...;uid=x". The scan goes on from the last dot, so the
            // next key is found after its semicolon.
            out.replace(from, to - from, u"...");
            at = from + 2;
            break;
        }
    }
    std::u16string shown;
    shown.reserve(out.size());
    for (size_t at = 0; at < out.size();) {
        if (out[at] == u'/' && (at == 0 || opens_path(out[at - 1]))) {
            size_t end = at;
            while (end < out.size() && !ends_path(out[end])) ++end;
            // At least the slash stays in the path, so the loop always moves forward. The trimmed
            // stop is copied later as ordinary text: "/tmp/x.db." ends as "x.db.".
            size_t cut = end;
            while (cut > at + 1 && (out[cut - 1] == u'.' || out[cut - 1] == u':')) --cut;  // the sentence's stop
            std::string path = automation::to_utf8(out.substr(at, cut - at));
            if (is_machine_path(path)) {
                shown += shown_path(path, site_root);
                at = cut;
                continue;
            }
            shown.append(out, at, end - at);
            at = end;
            continue;
        }
        shown += out[at++];
    }
    return shown;
}

PageFailure as_shown(const PageFailure& failure, std::string_view site_root,
                     const std::vector<std::u16string>& connection_strings) {
    // Works on a copy, so the caller keeps the full failure, for instance for a log. Number and
    // line pass through unchanged.
    PageFailure shown = failure;
    shown.description = hide_machine_details(failure.description, site_root, connection_strings);
    shown.source = hide_machine_details(failure.source, site_root, connection_strings);
    shown.file =
        automation::to_utf8(hide_machine_details(automation::from_utf8(failure.file), site_root, connection_strings));
    return shown;
}

}  // namespace host
