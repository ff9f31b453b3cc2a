// Reading and binding values of SQLite statements as Variants, by declared column type.
#pragma once

#include <sqlite3.h>

#include "automation/variant.h"

namespace db::sqlite {

// What a column holds, from its declared type.
enum class ColumnKind { Dynamic, Long, Integer, Byte, Boolean, Double, Date, Text };

// "int", "varchar(50)", "datetime", ... (nullptr for an expression) to the kind of Variant it gives.
ColumnKind column_kind(const char* declared_type);

// Reads a cell into out. A text cell reuses the buffer of the text out holds, so a cursor that reads
// its rows into the same Variants allocates for a text only when it is longer than the one before.
// utf8_file: the database's text is stored in UTF-8 (what this library creates).
void read_value(sqlite3_stmt* statement, int column, ColumnKind kind, bool utf8_file, automation::Variant& out);
// Dates bind as "yyyy-mm-dd hh:nn:ss.fff" text, booleans as 1 and 0.
int bind_value(sqlite3_stmt* statement, int index, const automation::Variant& value);

// What read makes of the first row of a statement of the library's own (a PRAGMA), run on db;
// otherwise when it fails or gives no row.
template <class T, class Read>
T first_value(sqlite3* db, const char* sql, T otherwise, Read&& read) {
    sqlite3_stmt* s = nullptr;
    T value = otherwise;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) value = read(s);
    sqlite3_finalize(s);
    return value;
}

}  // namespace db::sqlite
