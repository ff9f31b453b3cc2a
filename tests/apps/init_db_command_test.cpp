// The init-db command, run as a program on fresh files.
#include <gtest/gtest.h>

#include <filesystem>

#include "automation/convert.h"
#include "automation/strings.h"
#include "database/database.h"
#include "host/password_hash.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

// Takes the list by value so that the command name can be put in front without touching the
// caller's copy. Only the exit code is handed back.
int run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "init-db");
    return test_support::run_program(arguments).exit_code;
}

// Gives each test an empty folder for its database files. The program writes them in its own
// process, and count then opens them from the test process to see what was really stored.
class InitDb : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("tamberlo257-initdb-" + std::to_string(::getpid()));
        // Clears what an earlier process with the same id may have left, because init-db refuses a
        // database that is already built.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // Comes before the folder is deleted, as count has opened connections to files inside it.
        db::Connection::CloseIdle();
        fs::remove_all(folder_);
    }
    std::string cs(const char* name) { return "Provider=SQLite;Data Source=" + (folder_ / name).string(); }
    // Widens the connection string byte by byte, which fits ASCII paths only. The query must
    // return a row, as its first field is the result.
    int32_t count(const std::string& connection, const char16_t* sql) {
        auto c = db::Connection::Open(std::u16string(connection.begin(), connection.end()));
        return automation::CLng(c.Execute(sql).Field(0));
    }
    fs::path folder_;
};

TEST_F(InitDb, BuildsBareAndDemoDatabasesAndRefusesASecondRun) {
    EXPECT_EQ(run({"--connection", cs("bare.db")}), 0);
    EXPECT_EQ(count(cs("bare.db"), u"SELECT count(*) FROM individual"), 0);
    EXPECT_GT(count(cs("bare.db"), u"SELECT count(*) FROM sys_procedure"), 0);
    EXPECT_EQ(run({"--connection", cs("bare.db")}), 1);

    EXPECT_EQ(run({"--connection", cs("demo.db"), "--seed", "demo"}), 0);
    EXPECT_GT(count(cs("demo.db"), u"SELECT count(*) FROM individual"), 0);
    // Exactly one row is wanted, so a country seeded twice fails as surely as a missing one.
    EXPECT_EQ(count(cs("demo.db"),
                    u"SELECT count(*) FROM lookup l, lookup_type lt WHERE l.lookup_type_ref = lt.lookup_type_ref "
                    u"AND lt.lookup_type_code = 'CTRY' AND l.lookup_code = 'UK'"),
              1);
    // A missing connection or an unknown seed name is a usage error (2), distinct from the refusal
    // (1) above.
    EXPECT_EQ(run({"--seed", "demo"}), 2);
    EXPECT_EQ(run({"--connection", cs("x.db"), "--seed", "other"}), 2);
}

TEST_F(InitDb, DemoSeedPrintsSignInAccountsWhosePasswordsMatchTheirStoredHashes) {
    test_support::ProgramRun made =
        test_support::run_program({"init-db", "--connection", cs("demo.db"), "--seed", "demo"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    EXPECT_NE(made.out.find("demo only"), std::string::npos) << made.out;
    auto c = db::Connection::Open(automation::from_utf8(cs("demo.db")));
    for (auto [email, password] : {std::pair{"john.smith@example.com", "member-demo-2027"},
                                   std::pair{"office@example.com", "office-demo-2027"}}) {
        EXPECT_NE(made.out.find(std::string(email) + "  "), std::string::npos) << made.out;
        EXPECT_NE(made.out.find(std::string("password ") + password), std::string::npos) << made.out;
        db::Recordset rs = c.Execute(u"SELECT password_hash, demo_only FROM site_account WHERE email_address = '" +
                                     automation::from_utf8(email) + u"'");
        ASSERT_FALSE(rs.EOF()) << email;
        EXPECT_TRUE(host::password_matches(automation::to_utf8(rs.Field(0).as_string()), password)) << email;
        EXPECT_EQ(rs.Field(1), automation::Variant(u"Y"));
    }
    test_support::ProgramRun bare = test_support::run_program({"init-db", "--connection", cs("bare.db")});
    EXPECT_EQ(bare.out.find("password"), std::string::npos);
}

}  // namespace
