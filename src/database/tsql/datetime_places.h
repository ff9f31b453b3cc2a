// Text literals in a date-time column's place, which the translation rewrites to the stored form:
// INSERT values, UPDATE assignments and comparisons, by the declared types of the columns.
#pragma once

#include <unordered_set>
#include <vector>

#include "database/tsql/dialect.h"
#include "database/tsql/tokenizer.h"

namespace db::tsql {

// The token indices of such literals in the statement [begin, end); none when the dialect knows no
// column types.
std::unordered_set<size_t> datetime_literals(const std::vector<Token>& tokens, size_t begin, size_t end,
                                             const Dialect& dialect);

}  // namespace db::tsql
