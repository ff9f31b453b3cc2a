#include "shared/library_settings.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/docx_files.h"
#include "support/scoped_env.h"

namespace {

namespace fs = std::filesystem;

// A settings file of the test's own, named by TAMBERLO257_CONFIG while the test runs.
class LibrarySettings : public ::testing::Test {
protected:
    // Writes text over the file in place (same inode), or as a new file renamed over it.
    void write(const std::string& text, bool in_place = true) {
        const fs::path target = in_place ? file_ : folder_ / "new.ini";
        std::ofstream(target, std::ios::binary | std::ios::trunc) << text;
        if (!in_place) fs::rename(target, file_);
    }
    // The file's modification time.
    timespec modified() const {
        struct stat version {};
        ::stat(file_.c_str(), &version);
        return version.st_mtim;
    }
    // Sets the file's modification time to at (the change time becomes now: it cannot be set).
    void set_modified(const timespec& at) {
        const timespec times[2] = {at, at};
        ASSERT_EQ(::utimensat(AT_FDCWD, file_.c_str(), times, 0), 0);
    }
    std::u16string value() { return shared::library_setting(u"Key").value_or(u"(none)"); }

    test_support::TempFolder folder_;
    const fs::path file_ = folder_ / "tamberlo257.ini";
    test_support::ScopedEnv config_{"TAMBERLO257_CONFIG", file_.c_str()};
};

// Every change of the file is seen by the next read, however it was made: in place with the same
// size, replaced by a rename, or removed.
TEST_F(LibrarySettings, EveryChangeOfTheFileIsSeenAtOnce) {
    write("Key=1\r\n");
    EXPECT_EQ(value(), u"1");
    EXPECT_EQ(value(), u"1");
    write("Key=2\r\n");
    EXPECT_EQ(value(), u"2");
    write("Key=3\r\n", false);
    EXPECT_EQ(value(), u"3");
    write("Key=four\r\n");
    EXPECT_EQ(value(), u"four");
    fs::remove(file_);
    EXPECT_EQ(value(), u"(none)");
    write("Other=1\r\n");
    EXPECT_EQ(value(), u"(none)");
}

// An edit in place of the same size with its modification time put back is seen by the file's
// change time, also once the edit is old enough for a kept file to count (the test waits for that).
TEST_F(LibrarySettings, AnEditWithItsModificationTimePutBackIsSeen) {
    write("Key=1\r\n");
    const timespec written = modified();
    EXPECT_EQ(value(), u"1");
    write("Key=2\r\n");
    set_modified(written);
    ::sleep(3);
    EXPECT_EQ(value(), u"2");
    EXPECT_EQ(value(), u"2");
}

}  // namespace
