// The literals of a shaped statement bound to its SQLite statement.
#pragma once

#include <sqlite3.h>

#include <vector>

#include "database/tsql/literal_shapes.h"

namespace db::sqlite {

// Binds the bound slots' values in order; an SQLite result code.
int bind_shaped(sqlite3_stmt* statement, const tsql::ShapedStatement& shaped,
                const std::vector<tsql::Literal>& literals);

}  // namespace db::sqlite
