// Turns SQL Server-dialect batches, as the components send them, into SQLite statements.
// Works on tokens: literals, comments and bracketed names pass through untouched, except that a
// text literal written into or compared with a date-time column is rewritten to the stored
// "yyyy-mm-dd hh:nn:ss.fff" form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/tsql/dialect.h"

namespace db::tsql {

// The statements of a batch, in order, each ready for sqlite3_prepare. Statements that only set
// session options (SET NOCOUNT ON and the like) are left out. Error -2147217900 for a construct
// that has no SQLite form.
std::vector<std::u16string> translate_batch(std::u16string_view sql, const Dialect& dialect);

}  // namespace db::tsql
