// The settings every connection to one of this library's SQLite files makes, whether it is a
// session of the embedded back end, the background checkpointer's or the SQLite ODBC driver's, so
// that every path writes and checks the file alike:
// - busy_timeout: how long a statement waits for another process's lock before "database is locked";
// - journal_mode=WAL: readers never wait for the writer (the mode is kept in the file; setting it
//   again is free);
// - synchronous=NORMAL: in WAL mode a commit survives a crash of the program and the log is synced at
//   each checkpoint; only a power loss may lose the last commits, never the file;
// - foreign_keys=ON: a foreign key the schema declares is enforced as SQL Server enforces it (SQLite
//   leaves them unchecked unless each connection asks);
// - journal_size_limit: a checkpointed log is cut back to kWalSizeLimit.
#pragma once

#include <chrono>
#include <string>
#include <vector>

struct sqlite3;

namespace db::sqlite {

// What a session waits for other processes' locks; the checkpointer waits less (wal_checkpoints.cpp).
inline constexpr std::chrono::milliseconds kBusyTimeout{10000};

// The statements that make the settings, in order, each on its own.
std::vector<std::string> connection_settings(std::chrono::milliseconds busy_timeout);

// Runs them on db; the SQLite result code of the first that fails, SQLITE_OK when all ran.
int configure_connection(sqlite3* db, std::chrono::milliseconds busy_timeout);

}  // namespace db::sqlite
