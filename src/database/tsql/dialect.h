// What the translation of SQL Server batches needs to know of the connection it serves: the
// target it writes for and what the database can tell of its tables.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace db::tsql {

enum class Target { Sqlite, Postgresql };

struct Dialect {
    Target target = Target::Sqlite;
    // True on this library's own SQLite connections, which register scope_identity() and getdate();
    // false for a SQLite database reached through its ODBC driver, where only built-in functions exist.
    bool native = true;
    // The declared type of table.column in SQL Server's words, lower case without its length
    // ("datetime", "varchar", "int"), or empty when unknown. May be empty, then no literal is
    // treated by its column's type.
    std::function<std::u16string(std::u16string_view table, std::u16string_view column)> column_type;
    // PostgreSQL: the identity column of a table (empty when it has none), for INSERT ... RETURNING.
    std::function<std::u16string(std::u16string_view table)> identity_column;
    // The literals of the batch are stand-ins for the values of one shape: a rewrite that would
    // depend on a literal's value fails, so that such batches are translated with their own values.
    bool literals_are_stand_ins = false;
};

// The SQLite expression for SQL Server's getdate(): local time as "yyyy-mm-dd hh:nn:ss.fff". On
// this library's own connections the statements that read and write rows call its getdate(), read
// once for a whole run of the statement (database/sqlite/statement_clock.h); elsewhere, and in a
// statement that may store it in the schema (a column's default, a view), SQLite's own functions.
inline constexpr std::u16string_view kNowExpression = u"getdate()";
inline constexpr std::u16string_view kBuiltinNowExpression = u"strftime('%Y-%m-%d %H:%M:%f','now','localtime')";

}  // namespace db::tsql
