/*
 * Writes the bytes to a uniquely named hidden file in the target's folder, flushes it and renames
 * it over the target. The first failing step sets error_code, which makes the later steps skip
 * themselves, apart from closing; cleanup and the raised error then happen in one place.
 */
#include "docx/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "automation/error.h"
#include "automation/strings.h"

namespace docx {

namespace {

[[noreturn]] void fail(const std::filesystem::path& target, int error_code) {
    automation::raise(automation::err::PathFileAccess, u"cannot write '" + automation::from_utf8(target.string()) +
                                                           u"': " + automation::from_utf8(std::strerror(error_code)));
}

// The permissions a newly created file gets under the process's umask (mkstemp makes 0600).
mode_t new_file_mode() {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives
    // 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void write_file_atomically(const std::filesystem::path& target, std::string_view bytes) {
    // A path ending in a slash has no file name and is refused here.
    if (target.empty() || target.filename().empty()) fail(target, EINVAL);
    std::filesystem::path folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    // The same folder keeps both names on one file system, which rename requires.
    std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) fail(target, errno);
    int error_code = 0;
    if (::fchmod(fd, new_file_mode()) != 0) error_code = errno;
    for (size_t done = 0; error_code == 0 && done < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is repeated; a short one advances done and the rest follows.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            error_code = errno;
        else
            done += static_cast<size_t>(n);
    }
    // Flushed before the rename, so the new name does not appear ahead of its data.
    if (error_code == 0 && ::fsync(fd) != 0) error_code = errno;
    // Closes even after a failure, but keeps the earlier error code.
    if (::close(fd) != 0 && error_code == 0) error_code = errno;
    if (error_code == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error_code = errno;
    if (error_code != 0) {
        ::unlink(temp.c_str());
        fail(target, error_code);
    }
}

}  // namespace docx
