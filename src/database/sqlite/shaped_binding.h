// The literals of a shaped statement bound to its SQLite statement.
#pragma once

#include <sqlite3.h>

#include <vector>

#include "database/tsql/literal_shapes.h"

namespace db::sqlite {

// Binds the bound slots' values in order, texts as UTF-8 to a file that stores UTF-8 (so SQLite does
// not convert them while the statement runs, inside a writer's turn for a write); an SQLite result code.
int bind_shaped(sqlite3_stmt* statement, const tsql::ShapedStatement& shaped,
                const std::vector<tsql::Literal>& literals, bool utf8_file);

}  // namespace db::sqlite
