#include "support/test_database.h"

#include <unistd.h>

#include <atomic>

#include "automation/strings.h"
#include "database/database.h"
#include "database/database_setup.h"

namespace test_support {

namespace fs = std::filesystem;

fs::path db_folder() {
    return db::find_db_folder(TAMBERLO257_SOURCE_DIR);
}

TestDatabase::TestDatabase(Seed seed) {
    static std::atomic<int> counter{0};
    folder_ =
        fs::temp_directory_path() / ("tamberlo257-db-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    file_ = folder_ / "test.db";
    connection_string_ = u"Provider=SQLite;Data Source=" + automation::from_utf8(file_.string());
    db::initialise_database(connection_string_, db_folder(), seed == Seed::Demo);
    shared::ModuleState& state = shared::module_state();
    saved_state_ = state;
    state = shared::ModuleState{};
    shared::SetSharedConnectionString(connection_string_);
}

TestDatabase::~TestDatabase() {
    shared::module_state() = saved_state_;
    db::Connection::CloseIdle(connection_string_);
    db::Connection::CloseIdle(odbc_connection_string());
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::u16string TestDatabase::odbc_connection_string() const {
    return u"Driver=SQLite3;Database=" + automation::from_utf8(file_.string()) + u";";
}

void TestDatabase::exec(const std::u16string& sql) const {
    db::Connection::Open(connection_string_).Execute(sql);
}

automation::Variant TestDatabase::value(const std::u16string& sql) const {
    db::Connection connection = db::Connection::Open(connection_string_);
    db::Recordset rs = connection.Execute(sql);
    if (rs.EOF()) return {};
    return rs.Field(0);
}

}  // namespace test_support
