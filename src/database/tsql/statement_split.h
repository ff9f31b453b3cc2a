// A batch cut into its statements, as SQL Server reads a batch sent without ";" between them.
#pragma once

#include <utility>
#include <vector>

#include "database/tsql/tokenizer.h"

namespace db::tsql {

// Token ranges of the statements: cut at ";" and at a statement keyword that begins a line outside
// parentheses, unless the statement so far continues into it (UPDATE ... SET, INSERT ... SELECT,
// UNION ... SELECT and the like).
std::vector<std::pair<size_t, size_t>> split_statements(const std::vector<Token>& tokens);
// A statement that only sets a session option (SET NOCOUNT ON and the like).
bool is_option_statement(const std::vector<Token>& tokens, size_t begin, size_t end);

}  // namespace db::tsql
