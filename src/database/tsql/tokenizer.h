// Splits SQL text into tokens so the translation can work on words, literals and punctuation
// instead of raw characters: a literal or comment is one token and is never looked into.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db::tsql {

enum class TokenKind {
    Space,       // blanks, tabs, line breaks
    Comment,     // -- to the end of the line, or /* ... */
    String,      // '...' with '' inside; N'...' too
    QuotedName,  // [name] or "name"
    Word,        // identifier or keyword; also @name, @@name, #temp
    Number,
    Symbol,  // one punctuation character or a two-character operator (<=, >=, <>, !=, ||)
};

struct Token {
    TokenKind kind;
    std::u16string_view text;
    // For Space: the blank run holds a line break.
    bool has_line_break = false;
};

std::vector<Token> tokenize(std::u16string_view sql);
// The token that starts at position i (i < sql.size()), for a walk that needs no list of them.
Token token_at(std::u16string_view sql, size_t i);
// The first token that is neither blank nor comment (a Space token with empty text when none).
Token first_significant_token(std::u16string_view sql);

// Case-insensitive comparison of a word with an ASCII keyword.
bool is_word(const Token& token, std::u16string_view keyword);
// The name of a Word or QuotedName without its brackets or quotes.
std::u16string name_of(const Token& token);

}  // namespace db::tsql
