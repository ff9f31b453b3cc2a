// What the translation of SQL Server batches to SQLite needs to know of the connection it serves.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace db::tsql {

struct Dialect {
    // True on this library's own SQLite connections, which register scope_identity(); false for a
    // SQLite database reached through its ODBC driver, where only built-in functions exist.
    bool native = true;
    // The declared type of table.column in lower case without its length ("datetime",
    // "varchar"), or empty when unknown. May be empty, then no literal is normalised by column.
    std::function<std::u16string(std::u16string_view table, std::u16string_view column)> column_type;
};

// The SQLite expression for SQL Server's getdate(): local time as "yyyy-mm-dd hh:nn:ss.fff".
inline constexpr std::u16string_view kNowExpression = u"strftime('%Y-%m-%d %H:%M:%f','now','localtime')";

}  // namespace db::tsql
