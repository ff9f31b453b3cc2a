#include "database/sqlite/process_settings.h"

#include <sqlite3.h>

#include <mutex>

namespace db::sqlite {

void apply_process_settings() {
    static std::once_flag once;
    // No buffer and no bulk: SQLite answers SQLITE_MISUSE once it has started, which leaves its
    // settings as they are.
    // No memory statistics: they take one lock of the whole process for every allocation SQLite
    // makes, which the threads of a server would take turns on; nothing here reads them.
    std::call_once(once, [] {
        sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    });
}

}  // namespace db::sqlite
