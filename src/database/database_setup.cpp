#include "database/database_setup.h"

#include <cstdlib>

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

}  // namespace

void initialise_database(const std::u16string& connection_string, const fs::path& db_folder, bool seed_demo) {
    const bool sqlite = is_sqlite_provider(connection_string) || is_sqlite_odbc_driver(connection_string);
    const fs::path folder = db_folder / (sqlite ? "sqlite" : "sqlserver");
    std::vector<fs::path> scripts{folder / "schema.sql", folder / "procedures.sql"};
    if (seed_demo) scripts.push_back(folder / "seed" / "demo.sql");
    std::vector<std::u16string> texts;
    texts.reserve(scripts.size());
    for (const auto& script : scripts) texts.push_back(read_script(script));

    create_database_file(connection_string);
    Connection connection = Connection::Open(connection_string);
    // Untranslated on purpose: the catalogue of the engine itself.
    const std::u16string count_tables =
        sqlite ? u"SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"
               : u"SELECT count(*) FROM information_schema.tables WHERE table_type = 'BASE TABLE'";
    Recordset tables = connection.Execute(count_tables);
    if (!tables.EOF() && automation::CLng(tables.Field(0)) > 0)
        automation::raise(automation::err::InvalidCall,
                          u"the database already holds tables; init-db only sets up an empty database");
    tables.Close();
    for (const auto& text : texts) connection.session().ExecuteScript(text);
}

}  // namespace db
