// SQLite's connection and statement handles with owners, and the prepared statements a session's
// statement cache keeps (database/statement_cache.h).
//
// Sizes: a connection keeps up to kStatementCacheSize statements, more than the distinct statements
// the components and pages of one site run, so a worker's connection prepares each once. The
// session's translation caches (batch text to statements, shapes) hold up to kTranslationCacheSize
// entries each and are emptied whole when full: a batch seen again after that is translated again,
// which costs less than keeping an order of use on every call.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/sqlite/sqlite_values.h"
#include "database/statement_cache.h"

namespace db::sqlite {

inline constexpr size_t kStatementCacheSize = 128;
inline constexpr size_t kTranslationCacheSize = 256;

struct CloseConnection {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using ConnectionHandle = std::unique_ptr<sqlite3, CloseConnection>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Error rc of db as a provider error, with SQLite's message for it.
[[noreturn]] void raise_sqlite_error(sqlite3* db, int rc);

// A prepared statement with what its cursors need to read it.
struct Prepared {
    StatementHandle statement;
    std::shared_ptr<const std::vector<std::u16string>> columns;  // shared with the cursors, never copied
    std::vector<ColumnKind> kinds;
    bool inserts = false;  // INSERT or REPLACE: sets the scope identity
    bool changes_schema = false;

    sqlite3_stmt* get() const { return statement.get(); }
    // Ready for the next use: reset, bindings cleared.
    void recycle() {
        sqlite3_reset(statement.get());
        sqlite3_clear_bindings(statement.get());
    }
};

// One statement of sql prepared on db to be kept; raises on failure and for an empty text.
Prepared prepare(sqlite3* db, std::u16string_view sql);

using StatementCache = db::StatementCache<Prepared>;
using LentStatement = StatementCache::Lent;

}  // namespace db::sqlite
