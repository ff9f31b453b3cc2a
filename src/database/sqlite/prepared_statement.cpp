/*
 * Compiles one SQL text into the record the statement cache keeps: the owned handle, column names
 * and kinds for cursors, and flags taken from the first significant word.
 */
#include "database/sqlite/prepared_statement.h"

#include "automation/strings.h"
#include "database/provider_error.h"
#include "database/tsql/tokenizer.h"

namespace db::sqlite {

void raise_sqlite_error(sqlite3* db, int rc) {
    std::u16string message =
        db ? std::u16string(static_cast<const char16_t*>(sqlite3_errmsg16(db))) : automation::ascii(sqlite3_errstr(rc));
    raise_provider(rc, message, u"SQLite");
}

Prepared prepare(sqlite3* db, std::u16string_view sql) {
    Prepared p;
    sqlite3_stmt* statement = nullptr;
    // The length is in bytes, two per UTF-16 unit (10 units pass 20), so the view needs no
    // terminator.
    const int rc = sqlite3_prepare16_v3(db, sql.data(), static_cast<int>(sql.size() * 2), SQLITE_PREPARE_PERSISTENT,
                                        &statement, nullptr);
    // Owned from here on, so an exception while the columns are gathered still finalizes it.
    p.statement.reset(statement);
    if (rc != SQLITE_OK) raise_sqlite_error(db, rc);
    // Blank or comment-only text prepares with SQLITE_OK but yields no statement.
    if (!statement) raise_provider(err::ErrorsInCommand, u"The statement is empty", u"SQLite");
    const int n = sqlite3_column_count(statement);
    auto columns = std::make_shared<std::vector<std::u16string>>();
    for (int i = 0; i < n; ++i) {
        auto name = static_cast<const char16_t*>(sqlite3_column_name16(statement, i));
        columns->emplace_back(name ? name : u"");
        p.kinds.push_back(column_kind(sqlite3_column_decltype(statement, i)));
    }
    p.columns = std::move(columns);
    const tsql::Token t = tsql::first_significant_token(sql);
    p.inserts = tsql::is_word(t, u"insert") || tsql::is_word(t, u"replace");
    p.changes_schema = tsql::is_word(t, u"create") || tsql::is_word(t, u"drop") || tsql::is_word(t, u"alter");
    return p;
}

}  // namespace db::sqlite
