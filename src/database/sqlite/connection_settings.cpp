#include "database/sqlite/connection_settings.h"

#include <sqlite3.h>

#include "database/wal_checkpoints.h"

namespace db::sqlite {

std::vector<std::string> connection_settings(std::chrono::milliseconds busy_timeout) {
    // busy_timeout comes first so that the switch to WAL, which can meet another connection's
    // lock, already waits for it.
    return {
        "PRAGMA busy_timeout = " + std::to_string(busy_timeout.count()),
        "PRAGMA journal_mode=WAL",
        "PRAGMA synchronous=NORMAL",
        "PRAGMA foreign_keys=ON",
        "PRAGMA journal_size_limit = " + std::to_string(kWalSizeLimit),
    };
}

int configure_connection(sqlite3* db, std::chrono::milliseconds busy_timeout) {
    for (const std::string& statement : connection_settings(busy_timeout)) {
        if (int rc = sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr); rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

}  // namespace db::sqlite
