// The NOCASE collation of this library's SQLite connections: texts compare as SQL Server's default
// collation does, without regard to case (ICU case folding, so beyond A-Z) and ignoring trailing
// blanks. The standard sqlite3 tool still opens the file with its own built-in NOCASE.
#pragma once

struct sqlite3;

namespace db::sqlite {

// Replaces NOCASE on this connection; returns the SQLite result code.
int register_nocase_collation(sqlite3* db);

// Replaces NOCASE on every SQLite connection this process opens from now on, also those a SQLite
// ODBC driver opens through the same SQLite library, so texts compare alike on both paths.
void register_nocase_collation_everywhere();

}  // namespace db::sqlite
