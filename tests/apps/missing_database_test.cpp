// A connection string naming a SQLite file that does not exist: the page host refuses to start and
// says which file and how to create it; no connection creates it; init-db does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "automation/error.h"
#include "automation/strings.h"
#include "database/database.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Sets up a folder that holds a page but no database. file() and cs() only build the path and the
// connection string, so site.db appears only if something under test creates it.
class MissingDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tamberlo257-missing-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The temporary stream is destroyed at the end of the statement, so the page is written
        // and closed before any program reads it. The page prints "ok" only if the object could be
        // created.
        std::ofstream(dir / "count.page") << "<%= Server.CreateObject('tamberlo257.address') ? 'ok' : '' %>";
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    fs::path file() const { return dir / "site.db"; }
    std::string cs() const { return "Provider=SQLite;Data Source=" + file().string(); }
};

TEST_F(MissingDatabase, ServeAndRunRefuseToStartNamingTheFile) {
    // Port 0 lets the system pick a free port, so the serve command cannot clash with another
    // server.
    const std::vector<std::vector<std::string>> commands = {
        {"run", (dir / "count.page").string(), "--connection", cs()},
        {"serve", "--root", dir.string(), "--listen", "127.0.0.1:0", "--connection", cs()},
    };
    for (const auto& command : commands) {
        test_support::ProgramRun r = test_support::run_program(command, 20);
        EXPECT_EQ(r.exit_code, 2) << command[0];
        EXPECT_NE(r.err.find(file().string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("init-db"), std::string::npos) << r.err;
        // Checked after each command, as a file left behind by the first would change what the
        // second one meets.
        EXPECT_FALSE(fs::exists(file())) << command[0];
    }
}

// The steps build on each other: opening the missing file must fail and leave nothing behind, then
// init-db creates it, and only then can the same page run with the same connection string.
TEST_F(MissingDatabase, NoConnectionCreatesTheFileOnlyInitDbDoes) {
    try {
        db::Connection::Open(automation::from_utf8(cs()));
        // FAIL records the failure and returns from the test without throwing, so the handler
        // below does not see it.
        FAIL() << "opened a file that does not exist";
    } catch (const automation::Error& e) {
        EXPECT_EQ(e.number(), 14);
        EXPECT_NE(e.description().find(automation::from_utf8(file().string())), std::u16string::npos);
    }
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(test_support::run_program({"init-db", "--connection", cs()}).exit_code, 0);
    test_support::ProgramRun page =
        test_support::run_program({"run", (dir / "count.page").string(), "--connection", cs()});
    EXPECT_EQ(page.exit_code, 0) << page.err;
    EXPECT_EQ(page.out, "ok");
}

}  // namespace
