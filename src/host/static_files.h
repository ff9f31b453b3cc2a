// Static files as the HTTP front sends them. What a request needs to know of a file (its head
// fields, its validators, and for a small file its bytes) is kept per I/O thread and checked with
// the one stat the request makes anyway, so a request for an unchanged file does no other file
// system work. Larger files are sent from disk in pieces and never held in memory.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <string>

namespace host {

struct CachedFile {
    std::string path;
    // What identifies this version of the file: a change to any of these is a new version.
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{}, changed{};
    std::string etag;           // "\"MTIME-SIZE\"" in hexadecimal, the modification time in nanoseconds
    std::string last_modified;  // the modification time as an HTTP date
    std::string fields;         // Content-Type, Content-Length, ETag and Last-Modified lines, each ending "\r\n"
    std::string validators;     // the ETag and Last-Modified lines alone, for a 304
    std::shared_ptr<const std::string> content;  // the bytes of a small file; null: send from disk
};

// The file at path as stat found it, from this thread's cache when it is the version cached.
std::shared_ptr<const CachedFile> cached_file(const std::string& path, const struct stat& status);

// Whether the request's If-None-Match (or, without one, If-Modified-Since) says the client holds
// this version, so a 304 answers it.
bool not_modified(const CachedFile& file, const std::string& if_none_match, const std::string& if_modified_since);

// The file opened for sending from disk: the descriptor and the version it holds (which may be
// newer than the one given, when the file changed since its stat); nullopt when it is gone.
struct OpenedFile {
    int fd = -1;
    std::shared_ptr<const CachedFile> file;
};
std::optional<OpenedFile> open_for_sending(const std::shared_ptr<const CachedFile>& file);

}  // namespace host
