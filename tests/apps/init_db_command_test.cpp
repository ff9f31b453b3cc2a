// The init-db command, run as a program on fresh files.
#include <gtest/gtest.h>

#include <filesystem>

#include "automation/convert.h"
#include "database/database.h"
#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

int run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "init-db");
    return test_support::run_program(arguments).exit_code;
}

class InitDb : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("tamberlo257-initdb-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        db::Connection::CloseIdle();
        fs::remove_all(folder_);
    }
    std::string cs(const char* name) { return "Provider=SQLite;Data Source=" + (folder_ / name).string(); }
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
    EXPECT_EQ(count(cs("demo.db"),
                    u"SELECT count(*) FROM lookup l, lookup_type lt WHERE l.lookup_type_ref = lt.lookup_type_ref "
                    u"AND lt.lookup_type_code = 'CTRY' AND l.lookup_code = 'UK'"),
              1);
    EXPECT_EQ(run({"--seed", "demo"}), 2);
    EXPECT_EQ(run({"--connection", cs("x.db"), "--seed", "other"}), 2);
}

}  // namespace
