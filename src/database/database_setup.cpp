/*
 * Sets up an empty database from the script files of one engine's folder. The connection string
 * picks the engine and the engine picks the folder. All scripts are read into memory before the
 * database is touched, so an unreadable one stops the work while nothing has changed. Then the
 * connection is opened, the tables already present are counted, and only a count of zero lets the
 * scripts run, schema first.
 */
#include "database/database_setup.h"

#include <cstdlib>
#include <cwctype>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "base/file_contents.h"
#include "database/connection_string.h"
#include "database/database.h"
#include "database/database_file.h"

namespace db {

namespace fs = std::filesystem;

fs::path find_db_folder(const fs::path& source_dir) {
    if (const char* dir = std::getenv("TAMBERLO257_DB_DIR"); dir && *dir) return fs::path(dir);
    return source_dir / "db";
}

namespace {

std::u16string read_script(const fs::path& path) {
    std::optional<std::string> text = base::read_file_contents(path);
    if (!text)
        automation::raise(automation::err::InvalidCall,
                          u"cannot read the script " + automation::from_utf8(path.string()));
    return automation::from_utf8(*text);
}

enum class Engine { Sqlite, Postgresql, SqlServer };

// SQL Server is the fallback, not a match: a connection string that neither the SQLite nor the
// PostgreSQL tests recognise gets the sqlserver folder and dialect.
Engine engine_of(const std::u16string& cs) {
    if (is_sqlite_provider(cs) || is_sqlite_odbc_driver(cs)) return Engine::Sqlite;
    if (is_postgresql_provider(cs)) return Engine::Postgresql;
    return Engine::SqlServer;
}

// The lower-case names of the tables a schema script creates ("CREATE TABLE name").
std::vector<std::u16string> created_tables(const std::u16string& script) {
    std::vector<std::u16string> names;
    // The search runs on an upper-case copy so that "create table" is found too; its offsets are
    // then used in the original script, which relies on both having the same length.
    const std::u16string upper = automation::UCase(script);
    for (size_t at = upper.find(u"CREATE TABLE "); at != std::u16string::npos;
         at = upper.find(u"CREATE TABLE ", at + 1)) {
        // 13 is the length of "CREATE TABLE ". For "CREATE TABLE Members (" at offset 0, b is 13
        // and e stops at 20, which gives "members". A name that starts with a quote or bracket
        // leaves e equal to b and is not listed.
        size_t b = at + 13;
        size_t e = b;
        while (e < script.size() && (std::iswalnum(script[e]) || script[e] == u'_')) ++e;
        if (e > b) names.push_back(automation::LCase(script.substr(b, e - b)));
    }
    return names;
}

// The statement that counts the tables the database already holds: on PostgreSQL only the
// project's own tables in the connection's schema, since every database holds the catalogue's.
std::u16string count_tables_statement(Engine engine, const std::u16string& schema) {
    if (engine == Engine::Sqlite)
        return u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'";
    if (engine == Engine::SqlServer)
        return u"SELECT count(*) FROM information_schema.tables WHERE table_type = 'BASE TABLE'";
    std::u16string names;
    for (const auto& name : created_tables(schema)) names += (names.empty() ? u"'" : u", '") + name + u"'";
    // PostgreSQL rejects an empty IN (), so a schema without table names still gets one literal in
    // the list.
    return u"SELECT count(*) FROM pg_catalog.pg_tables WHERE schemaname = current_schema() AND tablename IN (" +
           (names.empty() ? u"''" : names) + u")";
}

}  // namespace

void initialise_database(const std::u16string& connection_string, const fs::path& db_folder, bool seed_demo) {
    const Engine engine = engine_of(connection_string);
    const fs::path folder = db_folder / (engine == Engine::Sqlite       ? "sqlite"
                                         : engine == Engine::Postgresql ? "postgresql"
                                                                        : "sqlserver");
    // The schema must stay first: texts.front() is also what the table count takes its names from.
    std::vector<fs::path> scripts{folder / "schema.sql", folder / "procedures.sql"};
    if (seed_demo) scripts.push_back(folder / "seed" / "demo.sql");
    std::vector<std::u16string> texts;
    texts.reserve(scripts.size());
    for (const auto& script : scripts) texts.push_back(read_script(script));

    create_database_file(connection_string);
    Connection connection = Connection::Open(connection_string);
    // The engine's own catalogue, read in its own dialect.
    Recordset tables = connection.Execute(count_tables_statement(engine, texts.front()));
    if (!tables.EOF() && automation::CLng(tables.Field(0)) > 0)
        automation::raise(automation::err::InvalidCall,
                          u"the database already holds tables; init-db only sets up an empty database");
    tables.Close();
    if (engine != Engine::Postgresql) {
        // Here each script is handed to the session by itself, with no transaction opened around
        // the whole set.
        for (const auto& text : texts) connection.session().ExecuteScript(text);
        return;
    }
    // All scripts or none.
    Session& session = connection.session();
    session.Begin();
    try {
        for (const auto& text : texts) session.ExecuteScript(text);
        session.Commit();
    } catch (...) {
        // Commit is inside the try as well, so its failure also comes through here; the bare throw
        // then passes on the original error.
        session.Rollback();
        throw;
    }
}

}  // namespace db
