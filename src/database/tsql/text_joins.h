// Which "+" of an expression level join texts rather than add numbers; SQLite writes those "||".
#pragma once

#include <vector>

#include "database/tsql/token_walk.h"

namespace db::tsql {

// One flag per item: a chain of "+" joins texts when any of its operands is text (a text literal,
// isNull(...) without a number fallback, a function that gives text, a cast or convert to a text
// type, or a parenthesised text join).
std::vector<bool> text_joins(const std::vector<Token>& tokens, const std::vector<Item>& items);

}  // namespace db::tsql
