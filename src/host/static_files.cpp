/*
 * Keeps a per-thread cache of static files, keyed by path and checked against the caller's stat.
 * cached_file() returns the entry while its version matches and otherwise builds a new one with
 * ready-made header lines and, for a small file, its bytes. not_modified() compares the client's
 * validators with that entry, and open_for_sending() rechecks the version on the open descriptor.
 * Entries are shared pointers to const, so one dropped from the cache lives on for whoever still
 * holds it.
 */
#include "host/static_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <unordered_map>

#include "host/content_types.h"
#include "host/http_date.h"

namespace host {

namespace {

constexpr off_t kCachedContent = 256 * 1024;      // files up to this size are kept in memory
constexpr size_t kCacheBytes = 32 * 1024 * 1024;  // of content per I/O thread
constexpr size_t kCacheEntries = 8192;            // files per I/O thread

// The change time catches an edit whose modification time was set back, and the inode a file
// swapped in by rename.
bool same_version(const CachedFile& file, const struct stat& s) {
    return file.inode == s.st_ino && file.device == s.st_dev && file.size == s.st_size &&
           file.modified.tv_sec == s.st_mtim.tv_sec && file.modified.tv_nsec == s.st_mtim.tv_nsec &&
           file.changed.tv_sec == s.st_ctim.tv_sec && file.changed.tv_nsec == s.st_ctim.tv_nsec;
}

CachedFile describe(const std::string& path, const struct stat& s) {
    CachedFile file;
    file.path = path;
    file.device = s.st_dev;
    file.inode = s.st_ino;
    file.size = s.st_size;
    file.modified = s.st_mtim;
    file.changed = s.st_ctim;
    char etag[48];
    const auto nanoseconds = static_cast<unsigned long long>(s.st_mtim.tv_sec) * 1'000'000'000ULL +
                             static_cast<unsigned long long>(s.st_mtim.tv_nsec);
    // A file of 256 bytes modified exactly one second after the epoch gets "3b9aca00-100". Two
    // 16-digit numbers, the dash, the quotes and the NUL take 36 bytes, so the buffer suffices.
    std::snprintf(etag, sizeof etag, "\"%llx-%llx\"", nanoseconds, static_cast<unsigned long long>(s.st_size));
    file.etag = etag;
    file.last_modified = http_date(s.st_mtim.tv_sec);
    file.validators = "ETag: " + file.etag + "\r\nLast-Modified: " + file.last_modified + "\r\n";
    file.fields = "Content-Type: " + content_type_of(path) + "\r\nContent-Length: " + std::to_string(s.st_size) +
                  "\r\n" + file.validators;
    return file;
}

// The whole of a small file, or null when it could not be read as the stat described it.
std::shared_ptr<const std::string> read_small_file(const std::string& path, const struct stat& expected) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    auto bytes = std::make_shared<std::string>(static_cast<size_t>(expected.st_size), '\0');
    size_t have = 0;
    while (have < bytes->size()) {
        ssize_t n = ::pread(fd, bytes->data() + have, bytes->size() - have, static_cast<off_t>(have));
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended early, and the short count then fails the check below.
        if (n <= 0) break;
        have += static_cast<size_t>(n);
    }
    struct stat after {};
    // Size and time are compared again after reading, so bytes from a file changed midway are not
    // cached under the old ETag.
    bool whole = have == bytes->size() && ::fstat(fd, &after) == 0 && after.st_size == expected.st_size &&
                 after.st_mtim.tv_nsec == expected.st_mtim.tv_nsec && after.st_mtim.tv_sec == expected.st_mtim.tv_sec;
    ::close(fd);
    return whole ? bytes : nullptr;
}

struct Cache {
    std::unordered_map<std::string, std::shared_ptr<const CachedFile>> files;
    // Must equal the summed content sizes of the entries in files, so adjust it with each
    // insertion and removal.
    size_t content_bytes = 0;
};

// One cache per thread, so no lock is needed, though each thread reads a file for itself.
thread_local Cache cache;

}  // namespace

std::shared_ptr<const CachedFile> cached_file(const std::string& path, const struct stat& status) {
    auto found = cache.files.find(path);
    if (found != cache.files.end() && same_version(*found->second, status)) return found->second;
    auto file = std::make_shared<CachedFile>(describe(path, status));
    if (status.st_size <= kCachedContent) file->content = read_small_file(path, status);
    const size_t bytes = file->content ? file->content->size() : 0;
    // The outdated entry and its bytes go first, so they do not count towards the limits below.
    if (found != cache.files.end()) {
        if (found->second->content) cache.content_bytes -= found->second->content->size();
        cache.files.erase(found);
    }
    // A full cache starts again: simpler than tracking use, and refilling costs one read per file.
    if (cache.content_bytes + bytes > kCacheBytes || cache.files.size() >= kCacheEntries) {
        cache.files.clear();
        cache.content_bytes = 0;
    }
    cache.content_bytes += bytes;
    cache.files.emplace(path, file);
    return file;
}

bool not_modified(const CachedFile& file, const std::string& if_none_match, const std::string& if_modified_since) {
    // When If-None-Match is present it alone decides, and a date that would match is not looked
    // at.
    if (!if_none_match.empty()) {
        // A list of entity tags or "*"; compared weakly, so W/"x" matches "x".
        std::string_view rest = if_none_match;
        while (!rest.empty()) {
            size_t start = rest.find_first_not_of(" \t,");
            if (start == std::string_view::npos) break;
            rest.remove_prefix(start);
            if (rest.front() == '*') return true;
            if (rest.substr(0, 2) == "W/") rest.remove_prefix(2);
            // For "a", W/"b" the first round takes "a" with its quotes; the next skips the comma
            // and space, drops W/ and takes "b".
            size_t end = rest.front() == '"' ? rest.find('"', 1) : rest.find(',');
            std::string_view tag = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
            if (tag == file.etag) return true;
            if (end == std::string_view::npos) break;
            rest.remove_prefix(end + 1);
        }
        return false;
    }
    if (if_modified_since.empty()) return false;
    auto since = parse_http_date(if_modified_since);
    // Whole seconds only, as an HTTP date has no fraction. An unreadable date counts as modified.
    return since && file.modified.tv_sec <= *since;
}

// The caller owns the returned descriptor and must close it.
std::optional<OpenedFile> open_for_sending(const std::shared_ptr<const CachedFile>& file) {
    int fd = ::open(file->path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat now {};
    if (::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // The fstat describes the open descriptor, not the path, so the length and validators sent
    // belong to the file being read even if the path was replaced meanwhile.
    return OpenedFile{fd, same_version(*file, now) ? file : cached_file(file->path, now)};
}

}  // namespace host
