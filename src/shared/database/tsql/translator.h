// Turns SQL Server-dialect batches, as the components send them, into SQLite statements.
// Works on tokens: literals, comments and bracketed names pass through untouched, except that a
// text literal written into or compared with a date-time column is rewritten to the stored
// "yyyy-mm-dd hh:nn:ss.fff" form.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace db::tsql {

struct Dialect {
    // True on this library's own SQLite connections, which register scope_identity(); false for a
    // SQLite database reached through its ODBC driver, where only built-in functions exist.
    bool native = true;
    // The declared type of table.column in lower case without its length ("datetime",
    // "varchar"), or empty when unknown. May be empty, then no literal is normalised by column.
    std::function<std::u16string(std::u16string_view table, std::u16string_view column)> column_type;
};

// The statements of a batch, in order, each ready for sqlite3_prepare. Statements that only set
// session options (SET NOCOUNT ON and the like) are left out. Error -2147217900 for a construct
// that has no SQLite form.
std::vector<std::u16string> translate_batch(std::u16string_view sql, const Dialect& dialect);

// The SQLite expression for SQL Server's getdate(): local time as "yyyy-mm-dd hh:nn:ss.fff".
inline constexpr std::u16string_view kNowExpression = u"strftime('%Y-%m-%d %H:%M:%f','now','localtime')";

}  // namespace db::tsql
