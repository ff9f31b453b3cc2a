/*
 * Gives each test a database of its own and points the shared connection string at it while the
 * object lives. Without a PostgreSQL server in the environment this is a SQLite file in a
 * temporary folder, set up from scratch; with one it is a copy of a template built on first use
 * for each seed and dropped after the last test. The constructor puts a fresh shared module state
 * in place and the destructor restores the old one, so nested objects must go in reverse order.
 */
#include "support/test_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>

#include "automation/strings.h"
#include "database/database.h"
#include "database/database_setup.h"

namespace test_support {

namespace fs = std::filesystem;

fs::path db_folder() {
    return db::find_db_folder(TAMBERLO257_SOURCE_DIR);
}

namespace {

// Together with the process number this keeps names apart, both within one run and between test
// programs running side by side.
std::atomic<int> counter{0};

std::string process_tag() {
    return std::to_string(::getpid());
}

// The server's maintenance database, for creating and dropping the tests' databases.
std::u16string admin_connection_string() {
    // PostgreSQL does not let a session drop the database it is connected to, so these statements
    // go through another one.
    return postgresql_server() + u";dbname=postgres";
}

void admin(const std::u16string& sql) {
    db::Connection c = db::Connection::Open(admin_connection_string());
    c.session().ExecuteScript(sql);
}

// One template database per seed and process, built from the scripts once; each test's database is
// a copy of it (much faster than running the scripts again).
class Templates {
public:
    // Before the program's end, while the thread's connections still exist.
    void drop_all() {
        std::lock_guard lock(mutex_);
        db::Connection::CloseIdle();
        // FORCE ends sessions still open on a template, and a drop that fails does not keep the
        // others from being tried.
        for (const auto& [seed, name] : names_) {
            try {
                admin(u"DROP DATABASE IF EXISTS " + name + u" WITH (FORCE)");
            } catch (...) {
            }
        }
        names_.clear();
        db::Connection::CloseIdle(admin_connection_string());
    }
    std::u16string of(Seed seed) {
        // The lock is held while a template is built, so a second test asking for the same seed
        // waits and gets the finished one.
        std::lock_guard lock(mutex_);
        auto it = names_.find(seed);
        if (it != names_.end()) return it->second;
        // For process 4321 the names are "t257_template_4321" and "t257_template_4321_demo".
        const std::u16string name =
            automation::from_utf8("t257_template_" + process_tag() + (seed == Seed::Demo ? "_demo" : ""));
        admin(u"CREATE DATABASE " + name);
        const std::u16string cs = postgresql_server() + u";dbname=" + name;
        db::initialise_database(cs, db_folder(), seed == Seed::Demo);
        // PostgreSQL refuses to copy a database while other sessions are connected to it, so the
        // setup's idle connections must go first.
        db::Connection::CloseIdle(cs);
        // Entered only after the setup succeeded, so a half-built template is not handed out.
        return names_.emplace(seed, name).first->second;
    }

private:
    std::mutex mutex_;
    std::map<Seed, std::u16string> names_;
};

Templates& templates() {
    static Templates t;
    return t;
}

class DropTemplates : public ::testing::Environment {
public:
    void TearDown() override { templates().drop_all(); }
};
// Registered before main runs; GoogleTest owns the object and deletes it, so nothing here may.
[[maybe_unused]] ::testing::Environment* const drop_templates = ::testing::AddGlobalTestEnvironment(new DropTemplates);

}  // namespace

std::u16string postgresql_server() {
    const char* server = std::getenv("TAMBERLO257_TEST_POSTGRESQL");
    // An empty variable means the same as an unset one: SQLite.
    return server && *server ? automation::from_utf8(server) : std::u16string();
}

bool on_postgresql() {
    return !postgresql_server().empty();
}

TestDatabase::TestDatabase(Seed seed) {
    const int n = counter++;
    if (on_postgresql()) {
        const std::u16string source = templates().of(seed);
        database_ = automation::from_utf8("t257_" + process_tag() + "_" + std::to_string(n));
        admin(u"CREATE DATABASE " + database_ + u" TEMPLATE " + source);
        connection_string_ = postgresql_server() + u";dbname=" + database_;
    } else {
        folder_ = fs::temp_directory_path() / ("tamberlo257-db-" + process_tag() + "-" + std::to_string(n));
        // Process numbers come round again, so a folder left by an earlier run may bear this name.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = folder_ / "test.db";
        connection_string_ = u"Provider=SQLite;Data Source=" + automation::from_utf8(file_.string());
        db::initialise_database(connection_string_, db_folder(), seed == Seed::Demo);
    }
    shared::ModuleState& state = shared::module_state();
    saved_state_ = state;
    state = shared::ModuleState{};
    shared::SetSharedConnectionString(connection_string_);
}

TestDatabase::~TestDatabase() {
    shared::module_state() = saved_state_;
    db::Connection::CloseIdle(connection_string_);
    if (!database_.empty()) {
        // An exception leaving a destructor would end the whole test program, so a failed drop is
        // ignored.
        try {
            admin(u"DROP DATABASE IF EXISTS " + database_ + u" WITH (FORCE)");
        } catch (...) {
        }
        return;
    }
    // The file can have been opened under either connection string, so the idle connections of
    // both are closed before its folder is removed.
    db::Connection::CloseIdle(odbc_connection_string());
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::u16string TestDatabase::odbc_connection_string() const {
    // On PostgreSQL the tests of the ODBC path run against the server too.
    if (!database_.empty()) return connection_string_;
    return u"Driver=SQLite3;Database=" + automation::from_utf8(file_.string()) + u";";
}

void TestDatabase::exec(const std::u16string& sql) const {
    db::Connection::Open(connection_string_).Execute(sql);
}

automation::Variant TestDatabase::value(const std::u16string& sql) const {
    db::Connection connection = db::Connection::Open(connection_string_);
    db::Recordset rs = connection.Execute(sql);
    // A query without rows gives an empty Variant; otherwise the first column of the first row is
    // the answer.
    if (rs.EOF()) return {};
    return rs.Field(0);
}

void TestDatabase::native(const std::string& script) const {
    if (!database_.empty()) {
        db::Connection::Open(connection_string_).session().ExecuteScript(automation::from_utf8(script));
        return;
    }
    sqlite3* handle = nullptr;
    // ASSERT_EQ leaves the function when the file does not open, so no script runs on a bad
    // handle; EXPECT_EQ below goes on, so the handle is still closed.
    ASSERT_EQ(sqlite3_open(file_.c_str(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}

void TestDatabase::refuse(const std::string& event, const std::string& table, const std::string& when_new) const {
    // refuse("INSERT", "orders") makes "refuse_orders_INSERT". The name leaves out when_new, so a
    // second call for the same event and table fails even with another condition.
    const std::string name = "refuse_" + table + "_" + event;
    if (!database_.empty()) {
        // All triggers share one function, which OR REPLACE allows to be declared again by each
        // call. PostgreSQL wants the WHEN condition in parentheses.
        native(
            "CREATE OR REPLACE FUNCTION refuse_write() RETURNS trigger LANGUAGE plpgsql AS "
            "$$BEGIN RAISE EXCEPTION 'refused'; END$$;"
            "CREATE TRIGGER " +
            name + " BEFORE " + event + " ON " + table + " FOR EACH ROW " +
            (when_new.empty() ? "" : "WHEN (" + when_new + ") ") + "EXECUTE FUNCTION refuse_write();");
        return;
    }
    // ABORT undoes the refused statement but leaves a surrounding transaction open, with its
    // earlier changes in place.
    native("CREATE TRIGGER " + name + " BEFORE " + event + " ON " + table +
           (when_new.empty() ? "" : " WHEN " + when_new) + " BEGIN SELECT RAISE(ABORT, 'refused'); END");
}

}  // namespace test_support
