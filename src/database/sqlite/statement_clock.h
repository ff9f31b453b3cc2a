// getdate() on this library's SQLite connections: the local time as "yyyy-mm-dd hh:nn:ss.fff",
// read once for a whole run of a statement, so that every row and every call in it sees one time
// (as SQL Server's getdate() does, and as PostgreSQL's statement_timestamp() does), and without
// SQLite's date functions (parsing the format and the modifiers again for each row).
#pragma once

struct sqlite3;

namespace db::sqlite {

// Registers getdate() on this connection; returns the SQLite result code.
int register_statement_clock(sqlite3* db);

}  // namespace db::sqlite
