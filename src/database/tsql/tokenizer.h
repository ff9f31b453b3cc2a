// Splits SQL text into tokens so the translation can work on words, literals and punctuation
// instead of raw characters: a literal or comment is one token and is never looked into.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace db::tsql {

// The classes of characters the tokens are made of. Every character from U+0080 on is a word
// character, so one table of the ASCII ones decides them all.
namespace chars {
enum : unsigned char { kSpace = 1, kWordStart = 2, kWordChar = 4, kDigit = 8 };
inline constexpr std::array<unsigned char, 128> kClasses = [] {
    std::array<unsigned char, 128> t{};
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) t[static_cast<unsigned char>(c)] = kSpace;
    for (int c = 'a'; c <= 'z'; ++c) t[c] = kWordStart | kWordChar;
    for (int c = 'A'; c <= 'Z'; ++c) t[c] = kWordStart | kWordChar;
    for (char c : {'_', '@', '#'}) t[static_cast<unsigned char>(c)] = kWordStart | kWordChar;
    for (int c = '0'; c <= '9'; ++c) t[c] = kDigit | kWordChar;
    t['$'] = kWordChar;
    return t;
}();
inline unsigned char class_of(char16_t c) {
    return c < 128 ? kClasses[c] : static_cast<unsigned char>(kWordStart | kWordChar);
}
}  // namespace chars
inline bool is_space_char(char16_t c) {
    return chars::class_of(c) & chars::kSpace;
}
inline bool is_word_start(char16_t c) {
    return chars::class_of(c) & chars::kWordStart;
}
inline bool is_word_char(char16_t c) {
    return chars::class_of(c) & chars::kWordChar;
}
inline bool is_digit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Just past the quote that closes the quoted run opening at i (a doubled closing quote stays
// inside), or npos when nothing closes it.
size_t closing_quote_end(std::u16string_view s, size_t i, char16_t close);
// Just past the number starting at i: digits and points, then an exponent when digits follow it.
size_t number_end(std::u16string_view s, size_t i);
// Just past the comment starting at i (-- to the end of its line, /* to */ or the end of the
// text); i when no comment starts there.
size_t comment_end(std::u16string_view s, size_t i);
// Whether a text (or N'...' national text) literal starts at i.
inline bool starts_text_literal(std::u16string_view s, size_t i) {
    return s[i] == u'\'' || ((s[i] == u'N' || s[i] == u'n') && i + 1 < s.size() && s[i + 1] == u'\'');
}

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
