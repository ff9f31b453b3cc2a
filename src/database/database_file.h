// The file of a SQLite database: connections and the page host open existing files only, so a
// mistyped path is an error at once instead of an empty database that fails on its first query;
// init-db alone creates one.
#pragma once

#include <string>

namespace db {

// Error 14 naming the file when a SQLite connection string names a file that does not exist (and
// pointing to init-db); nothing for other connection strings and for a database in memory.
void require_existing_database(const std::u16string& connection_string);

// Creates the empty file of a SQLite connection string when it does not exist yet.
void create_database_file(const std::u16string& connection_string);

}  // namespace db
