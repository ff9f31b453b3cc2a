// Creating the schema and stored procedures of the members' database in an empty database, from
// the scripts of the db folder: db/sqlite/ for SQLite (directly or through its ODBC driver),
// db/postgresql/ for Provider=PostgreSQL, db/sqlserver/ for any other connection.
#pragma once

#include <filesystem>
#include <string>

namespace db {

// The db folder: $TAMBERLO257_DB_DIR when set, otherwise source_dir/db.
std::filesystem::path find_db_folder(const std::filesystem::path& source_dir);

// Runs schema.sql and procedures.sql (and seed/demo.sql with seed_demo) of the engine's folder,
// creating the file of a SQLite database first.
// Error 5 without touching anything when the database already holds tables (on PostgreSQL: the
// project's tables in the connection's schema), or a script is missing. On PostgreSQL the scripts
// run in one transaction.
void initialise_database(const std::u16string& connection_string, const std::filesystem::path& db_folder,
                         bool seed_demo);

}  // namespace db
