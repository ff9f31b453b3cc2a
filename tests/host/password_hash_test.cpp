// The sign-in's password hashes: Argon2id text that only the right password matches.
#include "host/password_hash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "automation/error.h"
#include "automation/strings.h"
#include "host/page_runner.h"
#include "host/request_files.h"

// Exercises the password hash both directly and through the Host.PasswordHash object that pages
// create, together with two other parts of the host: temporary files tied to a request, and the
// counter that bounds simultaneous checks. A hash is compared by handing the stored text and the
// candidate password back to the matcher, because salting makes a second hash of the same password
// differ. The file and counter tests use plain local objects and need no page.
TEST(PasswordHash, OnlyTheRightPasswordMatchesItsHash) {
    std::string hash = host::hash_password("correct horse");
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("correct"), std::string::npos);     // the text holds no password
    EXPECT_NE(host::hash_password("correct horse"), hash);  // salted
    EXPECT_TRUE(host::password_matches(hash, "correct horse"));
    for (const char* wrong : {"Correct horse", "correct horse ", ""}) EXPECT_FALSE(host::password_matches(hash, wrong));
    // Stored text that cannot be read as a hash has to answer false; an exception here would fail
    // the test. The last text has the right prefix, so the prefix alone is not enough.
    for (const char* unreadable : {"", "not a hash", "$argon2id$v=19$m=65536,t=2,p=1$AAAA$BBBB"})
        EXPECT_FALSE(host::password_matches(unreadable, "correct horse"));
}

TEST(PasswordHash, PagesHashAndVerifyThroughTheHostClass) {
    host::PageResult r = host::run_page_text(
        "<% var p = Server.CreateObject('Host.PasswordHash'), h = p.Hash('s3cret pass'); %>"
        "<%= p.Verify(h, 's3cret pass') %>,<%= p.Verify(h, 'wrong') %>,<%= p.Verify('', 's3cret pass') %>",
        ".", "test.page", {});
    ASSERT_FALSE(r.failure) << host::describe(*r.failure);
    EXPECT_EQ(r.body, "True,False,False");
}

TEST(RequestFiles, EachRequestFileIsItsOwnAndGoesWithTheRequest) {
    std::filesystem::path first, second;
    {
        // The inner block ends the life of files, and its destructor is what the two checks after
        // the block observe.
        host::RequestFiles files;
        first = files.make(u".docx");
        second = files.make(u".docx");
        EXPECT_NE(first, second);
        EXPECT_EQ(first.parent_path(), host::RequestFiles::folder());
        std::ofstream(first) << "made";
        EXPECT_TRUE(std::filesystem::exists(first));
        // The extension becomes part of a file name, so separators, a missing dot, a bare dot, a
        // second dot and an overlong ending are all refused.
        for (const char16_t* bad : {u"docx", u".", u"./x", u"/../a", u".tar.gz", u".toolongext"})
            EXPECT_THROW(files.make(bad), automation::Error) << automation::to_utf8(bad);
    }
    EXPECT_FALSE(std::filesystem::exists(first));
    EXPECT_FALSE(std::filesystem::exists(second));
}

TEST(PasswordHash, ChecksAtOnceAreBoundedAndPlacesComeBack) {
    // With two places the third take() answers false at once instead of waiting. One give_back()
    // frees exactly one place, so the next take() succeeds and the one after it fails again.
    host::CheckPlaces places(2);
    EXPECT_TRUE(places.take());
    EXPECT_TRUE(places.take());
    EXPECT_FALSE(places.take());
    places.give_back();
    EXPECT_TRUE(places.take());
    EXPECT_FALSE(places.take());
}
