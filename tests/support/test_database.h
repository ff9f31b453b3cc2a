// A fresh database for one test, built from the schema and procedures of db/ (and the demo data on
// request), that becomes this thread's SharedConnectionString: a SQLite file, or, when
// TAMBERLO257_TEST_POSTGRESQL holds a server's connection string without dbname (such as
// "Provider=PostgreSQL;host=/tmp/pg;user=postgres"), a database of its own on that server, copied
// from a template built once per test process.
//
// Use it as a member of a fixture or a local in a test:
//
//     class MyTest : public ::testing::Test {
//     protected:
//         test_support::TestDatabase db_;            // or db_{test_support::Seed::Demo}
//     };
//     TEST_F(MyTest, Works) {
//         db_.exec(u"INSERT INTO web_config (global_config, setting) VALUES ('x', '1')");
//         EXPECT_EQ(shared::GetSingleValue(u"SELECT setting FROM web_config"), Variant(u"1"));
//     }
//
// The file lives in its own temporary folder, which is removed with the object; the thread's
// module state is reset to a clean one (only the connection string set) and restored afterwards.
#pragma once

#include <filesystem>
#include <string>

#include "automation/variant.h"
#include "shared/module_state.h"

namespace test_support {

enum class Seed { None, Demo };

class TestDatabase {
public:
    explicit TestDatabase(Seed seed = Seed::None);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // "Provider=SQLite;Data Source=<file>" (or the PostgreSQL database's)
    const std::u16string& connection_string() const { return connection_string_; }
    // "Driver=SQLite3;Database=<file>;": the same file through the SQLite ODBC driver (on
    // PostgreSQL, the same connection string again).
    std::u16string odbc_connection_string() const;
    // The SQLite file; empty on PostgreSQL.
    const std::filesystem::path& file() const { return file_; }

    // Runs a batch in the components' dialect on this database.
    void exec(const std::u16string& sql) const;
    // The first field of the first row (Empty when there is none), as the contract reads it.
    automation::Variant value(const std::u16string& sql) const;
    // A script in the engine's own dialect, as a database administrator runs it (triggers with
    // bodies, functions): on SQLite through the sqlite3 library on the file.
    void native(const std::string& script) const;
    // A trigger that refuses the event's rows ("INSERT", "UPDATE") of the table, or only those for
    // which when_new holds (a condition on NEW, in the syntax both engines share), with the message
    // "refused".
    void refuse(const std::string& event, const std::string& table, const std::string& when_new = "") const;

private:
    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::u16string database_;  // on PostgreSQL
    std::u16string connection_string_;
    shared::ModuleState saved_state_;
};

// $TAMBERLO257_TEST_POSTGRESQL: the server the tests' databases are made on; empty for SQLite.
std::u16string postgresql_server();
bool on_postgresql();

// The repository's db folder (or $TAMBERLO257_DB_DIR).
std::filesystem::path db_folder();

}  // namespace test_support
