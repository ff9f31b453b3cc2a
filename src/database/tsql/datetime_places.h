// What the declared types of a statement's columns tell the translation: the text literals in a
// date-time column's place, which the SQLite translation rewrites to the stored form (INSERT values,
// UPDATE assignments and comparisons), and the type of an operand that names a column.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "database/tsql/dialect.h"
#include "database/tsql/tokenizer.h"

namespace db::tsql {

// The token indices of such literals in the statement [begin, end); none when the dialect knows no
// column types.
std::unordered_set<size_t> datetime_literals(const std::vector<Token>& tokens, size_t begin, size_t end,
                                             const Dialect& dialect);

// The number literals (by token index) in a bit column's place, in the same places.
std::unordered_set<size_t> bit_literals(const std::vector<Token>& tokens, size_t begin, size_t end,
                                        const Dialect& dialect);

// The tables a statement names (after FROM, JOIN, UPDATE and INTO, with their aliases) and the
// declared types of their columns.
class StatementColumns {
public:
    StatementColumns(const std::vector<Token>& tokens, size_t begin, size_t end, const Dialect& dialect);
    ~StatementColumns();
    // The declared type of the column that the tokens [begin, end) name alone ("t.col", "col"), in
    // SQL Server's words; empty for any other operand or an unknown column.
    std::u16string type_of(size_t begin, size_t end) const;

private:
    struct Tables;
    const std::vector<Token>& tokens_;
    const Dialect& dialect_;
    std::unique_ptr<Tables> tables_;
};

}  // namespace db::tsql
