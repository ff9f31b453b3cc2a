/*
 * Cuts SQL text into consecutive tokens without rejecting any input: an unclosed quote or block
 * comment runs to the end of the text. token_at picks the kind from the first characters and lets
 * the *_end helpers find where the token stops. tokenize and first_significant_token then step
 * forward by the token's length, which is at least one character, so their loops end. Token texts
 * are views into the caller's string, which must outlive them.
 */
#include "database/tsql/tokenizer.h"

#include "automation/strings.h"

namespace db::tsql {

size_t closing_quote_end(std::u16string_view s, size_t i, char16_t close) {
    size_t j = i + 1;
    while (j < s.size()) {
        if (s[j] == close) {
            // In 'a''b' opened at 0, the pair at 2 and 3 is skipped together and the quote at 5
            // closes the run, so the result is 6.
            if (j + 1 < s.size() && s[j + 1] == close) {
                j += 2;
                continue;
            }
            return j + 1;
        }
        ++j;
    }
    return std::u16string_view::npos;
}

size_t number_end(std::u16string_view s, size_t i) {
    size_t j = i;
    while (j < s.size() && (is_digit(s[j]) || s[j] == u'.')) ++j;
    if (j < s.size() && (s[j] == u'e' || s[j] == u'E')) {
        size_t k = j + 1;
        if (k < s.size() && (s[k] == u'+' || s[k] == u'-')) ++k;
        // The e joins the number only when a digit follows its optional sign: 1.5e-3 is taken
        // whole, while 12east stops after 12.
        if (k < s.size() && is_digit(s[k])) {
            j = k;
            while (j < s.size() && is_digit(s[j])) ++j;
        }
    }
    return j;
}

size_t comment_end(std::u16string_view s, size_t i) {
    if (i + 1 >= s.size()) return i;
    if (s[i] == u'-' && s[i + 1] == u'-') {
        // The line break stays outside the comment, so it becomes part of a Space token that
        // reports has_line_break.
        const size_t end = s.find_first_of(u"\r\n", i);
        return end == std::u16string_view::npos ? s.size() : end;
    }
    if (s[i] == u'/' && s[i + 1] == u'*') {
        const size_t end = s.find(u"*/", i + 2);
        return end == std::u16string_view::npos ? s.size() : end + 2;
    }
    return i;
}

namespace {

// End of a quoted run starting at i (the opening quote); unterminated, the rest is the literal,
// and the engine reports it.
size_t quoted_end(std::u16string_view s, size_t i, char16_t close) {
    const size_t end = closing_quote_end(s, i, close);
    return end == std::u16string_view::npos ? s.size() : end;
}

}  // namespace

Token token_at(std::u16string_view s, size_t i) {
    const char16_t c = s[i];
    size_t j = i + 1;
    TokenKind kind;
    bool line_break = false;
    if (is_space_char(c)) {
        j = i;
        while (j < s.size() && is_space_char(s[j])) {
            if (s[j] == u'\r' || s[j] == u'\n') line_break = true;
            ++j;
        }
        kind = TokenKind::Space;
    } else if (const size_t comment = comment_end(s, i); comment != i) {
        j = comment;
        kind = TokenKind::Comment;
    } else if (c == u'\'') {
        j = quoted_end(s, i, u'\'');
        kind = TokenKind::String;
    } else if ((c == u'N' || c == u'n') && i + 1 < s.size() && s[i + 1] == u'\'') {
        // The prefix belongs to the literal, so N'ab' is one token of five characters. This branch
        // must precede the word branch, which would take N as a word.
        j = quoted_end(s, i + 1, u'\'');
        kind = TokenKind::String;
    } else if (c == u'[') {
        j = quoted_end(s, i, u']');
        kind = TokenKind::QuotedName;
    } else if (c == u'"') {
        j = quoted_end(s, i, u'"');
        kind = TokenKind::QuotedName;
    } else if (is_digit(c) || (c == u'.' && i + 1 < s.size() && is_digit(s[i + 1]))) {
        j = number_end(s, i);
        kind = TokenKind::Number;
    } else if (is_word_start(c)) {
        while (j < s.size() && is_word_char(s[j])) ++j;
        kind = TokenKind::Word;
    } else {
        static constexpr std::u16string_view pairs[] = {u"<=", u">=", u"<>", u"!=", u"||", u"!<", u"!>"};
        for (auto p : pairs) {
            // At the last character substr yields a single character, which equals no pair, so j
            // stays at i + 1.
            if (s.substr(i, 2) == p) j = i + 2;
        }
        kind = TokenKind::Symbol;
    }
    return {kind, s.substr(i, j - i), line_break};
}

std::vector<Token> tokenize(std::u16string_view s) {
    std::vector<Token> tokens;
    tokens.reserve(s.size() / 4 + 4);  // about the tokens of common SQL: grown once or not at all
    for (size_t i = 0; i < s.size(); i += tokens.back().text.size()) tokens.push_back(token_at(s, i));
    return tokens;
}

Token first_significant_token(std::u16string_view s) {
    for (size_t i = 0; i < s.size();) {
        Token t = token_at(s, i);
        if (t.kind != TokenKind::Space && t.kind != TokenKind::Comment) return t;
        i += t.text.size();
    }
    return {TokenKind::Space, {}, false};
}

bool is_word(const Token& token, std::u16string_view keyword) {
    return token.kind == TokenKind::Word && automation::ascii_equals_ignore_case(token.text, keyword);
}

std::u16string name_of(const Token& token) {
    // A lone opening bracket or quote at the end of the text has nothing to strip and is returned
    // as it stands.
    if (token.kind == TokenKind::QuotedName && token.text.size() >= 2) {
        const char16_t close = token.text.front() == u'[' ? u']' : u'"';
        std::u16string out;
        std::u16string_view inner = token.text.substr(1, token.text.size() - 2);
        for (size_t i = 0; i < inner.size(); ++i) {
            out += inner[i];
            // Skips the second half of a doubled closing character: [a]]b] gives a]b.
            if (inner[i] == close && i + 1 < inner.size() && inner[i + 1] == close) ++i;
        }
        return out;
    }
    return std::u16string(token.text);
}

}  // namespace db::tsql
