// What the passes of the translation share: tests of single tokens, the error for a construct that
// has no SQLite form, and the walk over one expression level as tokens, calls and groups.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/strings.h"
#include "database/tsql/tokenizer.h"

namespace db::tsql {

// Error -2147217900, naming what the SQLite back end cannot run.
[[noreturn]] void unsupported(const std::u16string& what);

bool is_any_word(const Token& t, std::initializer_list<std::u16string_view> words);
inline bool is_symbol(const Token& t, std::u16string_view s) {
    return t.kind == TokenKind::Symbol && t.text == s;
}
inline bool is_blank(const Token& t) {
    return t.kind == TokenKind::Space || t.kind == TokenKind::Comment;
}
inline bool is_name(const Token& t) {
    return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName;
}

// Words that end a name list or cannot be an alias.
bool is_clause_word(const Token& t);
// Whether a statement beginning with this word reads or writes rows (and changes no schema).
bool begins_row_statement(const Token& first);

// One element of an expression level: a token, a call name(...) or a parenthesised group.
struct Item {
    enum Kind { Plain, Call, Group } kind;
    size_t first;  // the token (Plain), the name (Call) or "(" (Group)
    size_t open;   // "(" of Call and Group
    size_t close;  // ")" of Call and Group
};

// Positions in the tokens of a batch, for the passes that walk them.
class TokenWalk {
public:
    explicit TokenWalk(const std::vector<Token>& tokens) : t_(tokens) {}

protected:
    const std::vector<Token>& t_;

    size_t next_significant(size_t i, size_t end) const {
        while (i < end && is_blank(t_[i])) ++i;
        return i;
    }
    // The ")" that closes the "(" at open; error when there is none before end.
    size_t matching_close(size_t open, size_t end) const;
    std::vector<Item> items(size_t begin, size_t end) const;
    // The comma-separated arguments of a call, as token ranges.
    std::vector<std::pair<size_t, size_t>> arguments(const Item& call) const;
    // The text literal alone in the range, blanks aside.
    std::optional<size_t> lone_string(size_t begin, size_t end) const {
        size_t i = next_significant(begin, end);
        if (i >= end || t_[i].kind != TokenKind::String) return std::nullopt;
        if (next_significant(i + 1, end) != end) return std::nullopt;
        return i;
    }
    static std::u16string lower_name(const Token& t) { return automation::LCase(name_of(t)); }
};

}  // namespace db::tsql
