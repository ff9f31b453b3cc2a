/*
 * Resolves the database file that a SQLite connection string names, then either insists that it
 * exists or creates it. Both entry points get the path from one helper and do nothing when it
 * yields none, so other providers and in-memory databases pass through. Failures are raised as
 * provider errors with a SQLite result code.
 */
#include "database/database_file.h"

#include <sqlite3.h>

#include <filesystem>
#include <optional>

#include "automation/strings.h"
#include "database/connection_string.h"
#include "database/provider_error.h"
#include "database/sqlite/process_settings.h"

namespace db {

namespace {

// The file a SQLite connection string names; nullopt for other strings and databases in memory.
std::optional<std::filesystem::path> sqlite_file(const std::u16string& connection_string) {
    if (!is_sqlite_provider(connection_string)) return std::nullopt;
    auto source = connection_value(connection_string, u"Data Source");
    if (!source || source->empty() || *source == u":memory:") return std::nullopt;
    return std::filesystem::path(automation::to_utf8(*source));
}

}  // namespace

void require_existing_database(const std::u16string& connection_string) {
    auto file = sqlite_file(connection_string);
    std::error_code error;
    // With an error_code the check does not throw: a path that cannot be examined counts as
    // missing and raises below.
    if (!file || std::filesystem::exists(*file, error)) return;
    raise_provider(SQLITE_CANTOPEN,
                   u"The database file " + automation::from_utf8(std::filesystem::absolute(*file, error).string()) +
                       u" does not exist; create it with tamberlo257 init-db",
                   u"SQLite");
}

void create_database_file(const std::u16string& connection_string) {
    auto file = sqlite_file(connection_string);
    if (!file) return;
    sqlite::apply_process_settings();
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file->c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Copied before the close, because the message belongs to the handle; without a handle the
    // text comes from rc alone.
    const std::u16string message =
        rc == SQLITE_OK ? u"" : automation::ascii(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // A failed open can still leave a handle to release; closing null does nothing.
    sqlite3_close_v2(db);
    if (rc != SQLITE_OK)
        raise_provider(rc,
                       u"Cannot create the database file " + automation::from_utf8(file->string()) + u": " + message,
                       u"SQLite");
}

}  // namespace db
