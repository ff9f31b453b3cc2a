// Server-side includes: expanded when the page is compiled, nested, named in errors by their path
// under the site root with the line in the right file, refused when missing, cyclic or outside the
// site, and compiled again when an included file changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/page_runner.h"
#include "support/docx_files.h"

namespace {

namespace fs = std::filesystem;

// Each test writes a small site into its own folder, runs a page through `host::run_page` and
// checks the returned `PageResult`: the body when the page worked, the failure's number, file and
// line when it did not.
class Includes : public ::testing::Test {
protected:
    // A second write to the same name replaces the earlier text, which the recompilation tests
    // rely on. Binary mode keeps each \n as written.
    void write(const std::string& name, const std::string& text) {
        fs::create_directories((site_ / name).parent_path());
        std::ofstream(site_ / name, std::ios::binary) << text;
    }
    // The url must start with a slash. It is cut off before joining because appending an absolute
    // path would replace the site's path: "/p.page" becomes p.page under the site.
    host::PageResult run(const std::string& url) {
        return host::run_page(site_.path(), url, site_.path() / url.substr(1), url, {});
    }
    test_support::TempFolder site_;
};

TEST_F(Includes, NestedFileAndVirtualIncludesAreExpanded) {
    write("top.inc", "[top <%= 1 + 1 %>]");
    write("inc/a.inc", "<% var a = 'A'; %>(a<!--#include file=\"b.inc\"-->)<!-- #INCLUDE virtual=\"/top.inc\" -->");
    // A file include is resolved from the including file's folder, so ../top.inc is looked up from
    // inc/, not from pages/.
    write("inc/b.inc", "b<!--#include file=\"../top.inc\"-->");
    write("pages/p.page", "start <!--#include virtual=\"/inc/a.inc\"--> <%= a %> <!-- a plain comment --> end");
    host::PageResult r = run("/pages/p.page");
    ASSERT_FALSE(r.failure) << host::describe(*r.failure);
    // b.inc gives "b[top 2]", which a.inc wraps as "(ab[top 2])" before adding its own "[top 2]".
    // The A shows that a variable set in an include is visible to the page.
    EXPECT_EQ(r.body, "start (ab[top 2])[top 2] A <!-- a plain comment --> end");
}

TEST_F(Includes, ErrorsNameTheFileAndLineTheyHappenedIn) {
    write("inc/code.inc", "line one\n<% var ok = 1;\n undefinedThing.x = 1; %>\n");
    write("p.page", "one\n<!--#include file=\"inc/code.inc\"-->\n<% if (ok) thisFails(); %>\n");
    host::PageResult r = run("/p.page");
    ASSERT_TRUE(r.failure);
    EXPECT_EQ(r.failure->file, "/inc/code.inc");
    EXPECT_EQ(r.failure->line, 3);
    // The line after the include is the page's own again.
    write("inc/code.inc", "line one\n<% var ok = 1; %>\n");
    r = run("/p.page");
    ASSERT_TRUE(r.failure);
    EXPECT_EQ(r.failure->file, "/p.page");
    EXPECT_EQ(r.failure->line, 3);
}

TEST_F(Includes, MissingCyclicAndOutsideIncludesFailTheCompilation) {
    fs::create_directories(site_ / "sub");
    write("loop/a.inc", "<!--#include file=\"b.inc\"-->");
    write("loop/b.inc", "x\n<!--#include virtual=\"/loop/a.inc\"-->");
    std::ofstream(site_.path().parent_path() / "outside.inc") << "secret";
    // The link's path lies inside the site but its target does not, so comparing path text alone
    // would let it through.
    fs::create_symlink(site_.path().parent_path() / "outside.inc", site_ / "sub/link.inc");
    struct Case {
        const char* include;
        int number;
        const char* file;
        int line;
        const char* description;
    } cases[] = {
        {"file=\"none.inc\"", 53, "/p.page", 2, "the include file '/none.inc' was not found"},
        {"virtual=\"/sub\"", 53, "/p.page", 2, "the include file '/sub' was not found"},
        {"file=\"loop/a.inc\"", 1002, "/loop/b.inc", 2,
         "the include '/loop/a.inc' is a cycle: /p.page -> /loop/a.inc -> /loop/b.inc -> /loop/a.inc"},
        {"file=\"../outside.inc\"", 1002, "/p.page", 2, "the include '../outside.inc' is outside the site"},
        {"virtual=\"/sub/../../outside.inc\"", 1002, "/p.page", 2,
         "the include '/sub/../../outside.inc' is outside the site"},
        {"file=\"sub/link.inc\"", 1002, "/p.page", 2, "the include 'sub/link.inc' is outside the site"},
        {"file=\"a\\\\b.inc\"", 1002, "/p.page", 2, "the include 'a\\\\b.inc' is outside the site"},
        {"file=none.inc", 1002, "/p.page", 2,
         "an include needs the form <!--#include file=\"...\"--> or virtual=\"...\""},
    };
    for (const Case& c : cases) {
        write("p.page", std::string("one\n<!--#include ") + c.include + "-->\n");
        host::PageResult r = run("/p.page");
        ASSERT_TRUE(r.failure) << c.include;
        EXPECT_EQ(r.failure->number, c.number) << c.include;
        EXPECT_EQ(r.failure->file, c.file) << c.include;
        EXPECT_EQ(r.failure->line, c.line) << c.include;
        // The message must not reveal where the site lies on disk.
        EXPECT_EQ(host::describe(*r.failure).find(site_.path().string()), std::string::npos) << c.include;
        EXPECT_NE(host::describe(*r.failure).find(c.description), std::string::npos)
            << c.include << ": " << host::describe(*r.failure);
    }
}

TEST_F(Includes, AChangedIncludeRecompilesThePage) {
    write("part.inc", "one");
    write("p.page", "<!--#include file=\"part.inc\"-->!");
    EXPECT_EQ(run("/p.page").body, "one!");
    // Only the include changes from here on; p.page stays as first written, so a check of the
    // page's file alone would keep serving "one!".
    write("part.inc", "changed");
    EXPECT_EQ(run("/p.page").body, "changed!");
    fs::remove(site_ / "part.inc");
    host::PageResult gone = run("/p.page");
    ASSERT_TRUE(gone.failure);
    EXPECT_EQ(gone.failure->number, 53);
    // The failed compilation must not stick either: once the include is back, the page works
    // again.
    write("part.inc", "back");
    EXPECT_EQ(run("/p.page").body, "back!");
}

}  // namespace
