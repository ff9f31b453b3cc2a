// One statement of a batch in SQLite's form: the walk over its expression levels, here, and the
// rewriting of the SQL Server functions it calls, in function_rewrites.cpp.
#pragma once

#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "database/tsql/dialect.h"
#include "database/tsql/token_walk.h"

namespace db::tsql {

class StatementTranslator : public TokenWalk {
public:
    StatementTranslator(const std::vector<Token>& tokens, const Dialect& dialect)
        : TokenWalk(tokens), dialect_(dialect) {}

    std::u16string statement(size_t begin, size_t end);

private:
    const Dialect& dialect_;
    // Text literals (by token index) that sit in a date-time column's place.
    std::unordered_set<size_t> literal_types_;

    // A text literal as SQLite writes it: N'...' loses its prefix, the content never changes; one
    // in a date-time place is rewritten to the stored form when it reads as a date.
    std::u16string string_literal(size_t i, bool datetime_place) const;
    // An argument of a rewritten call, without its surrounding blanks.
    std::u16string range(size_t begin, size_t end, bool datetime_place = false);
    std::u16string group_text(const Item& g) { return u"(" + level(g.open + 1, g.close) + u")"; }
    // SCOPE_IDENTITY() and @@IDENTITY: the function this library's connections register, or the
    // built-in one elsewhere.
    std::u16string_view identity_call() const { return dialect_.native ? u"scope_identity()" : u"last_insert_rowid()"; }
    // The statement translated token by token when it needs no full walk; nullopt when it does.
    std::optional<std::u16string> quick_translation(size_t begin, size_t end) const;
    // Translates one expression level: tokens outside parentheses, calls and groups inside.
    std::u16string level(size_t begin, size_t end);

    // function_rewrites.cpp
    std::u16string call_text(const Item& c);
    std::u16string datediff(const Item&, const std::vector<std::pair<size_t, size_t>>& args);
    std::u16string convert(const std::vector<std::pair<size_t, size_t>>& args);
};

}  // namespace db::tsql
