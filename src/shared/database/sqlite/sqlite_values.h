// Reading and binding values of SQLite statements as Variants, by declared column type.
#pragma once

#include <sqlite3.h>

#include "automation/variant.h"

namespace db::sqlite {

// What a column holds, from its declared type.
enum class ColumnKind { Dynamic, Long, Integer, Byte, Boolean, Double, Date, Text };

// "int", "varchar(50)", "datetime", ... (nullptr for an expression) to the kind of Variant it gives.
ColumnKind column_kind(const char* declared_type);

automation::Variant read_value(sqlite3_stmt* statement, int column, ColumnKind kind);
// Dates bind as "yyyy-mm-dd hh:nn:ss.fff" text, booleans as 1 and 0.
int bind_value(sqlite3_stmt* statement, int index, const automation::Variant& value);

}  // namespace db::sqlite
