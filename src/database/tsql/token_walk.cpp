/*
 * Groups the tokens of a range into the items the translation passes walk: plain tokens, calls
 * with their parentheses, and bare groups. items() stays on one level and uses matching_close() to
 * jump over whatever is nested, and arguments() then splits a call found that way at its own
 * commas. Unbalanced parentheses end in unsupported(), which raises an error and does not return.
 */
#include "database/tsql/token_walk.h"

#include "database/provider_error.h"

namespace db::tsql {

[[noreturn]] void unsupported(const std::u16string& what) {
    raise_provider(err::ErrorsInCommand, u"The SQLite back end cannot run " + what, u"SQLite");
}

bool is_any_word(const Token& t, std::initializer_list<std::u16string_view> words) {
    for (auto w : words) {
        if (is_word(t, w)) return true;
    }
    return false;
}

bool is_clause_word(const Token& t) {
    return is_any_word(t,
                       {u"where", u"join",  u"inner",  u"left",  u"right",  u"full",      u"outer",  u"cross", u"on",
                        u"order", u"group", u"having", u"union", u"set",    u"values",    u"select", u"from",  u"and",
                        u"or",    u"limit", u"as",     u"with",  u"except", u"intersect", u"into",   u"output"});
}

bool begins_row_statement(const Token& first) {
    return is_any_word(first, {u"select", u"insert", u"update", u"delete", u"with", u"replace", u"values"});
}

size_t TokenWalk::matching_close(size_t open, size_t end) const {
    // open must be the index of a "(", which takes the depth to 1, so that the first return to 0
    // is its partner.
    int depth = 0;
    for (size_t i = open; i < end; ++i) {
        if (is_symbol(t_[i], u"(")) ++depth;
        if (is_symbol(t_[i], u")") && --depth == 0) return i;
    }
    unsupported(u"a statement with unbalanced parentheses");
}

std::vector<Item> TokenWalk::items(size_t begin, size_t end) const {
    std::vector<Item> out;
    for (size_t i = begin; i < end; ++i) {
        if (is_blank(t_[i])) continue;
        if (is_symbol(t_[i], u"(")) {
            size_t close = matching_close(i, end);
            out.push_back({Item::Group, i, i, close});
            i = close;
            continue;
        }
        if (t_[i].kind == TokenKind::Word) {
            size_t j = next_significant(i + 1, end);
            // Keywords that may stand before a parenthesis are not function names, so "in (1, 2)"
            // becomes a plain token and a group. Any other word does make a call, even a table
            // name before its column list.
            if (j < end && is_symbol(t_[j], u"(") && !is_clause_word(t_[i]) &&
                !is_any_word(t_[i], {u"in", u"exists", u"not", u"is", u"like", u"then", u"else", u"when", u"case",
                                     u"between", u"by", u"into", u"table", u"over"})) {
                size_t close = matching_close(j, end);
                out.push_back({Item::Call, i, j, close});
                i = close;
                continue;
            }
        }
        out.push_back({Item::Plain, i, i, i});
    }
    return out;
}

std::vector<std::pair<size_t, size_t>> TokenWalk::arguments(const Item& call) const {
    std::vector<std::pair<size_t, size_t>> out;
    int depth = 0;
    size_t start = call.open + 1;
    for (size_t i = call.open + 1; i < call.close; ++i) {
        if (is_symbol(t_[i], u"(")) ++depth;
        if (is_symbol(t_[i], u")")) --depth;
        // Commas inside nested parentheses do not split: f(a, g(b, c)) has two arguments.
        if (depth == 0 && is_symbol(t_[i], u",")) {
            out.emplace_back(start, i);
            start = i + 1;
        }
    }
    // f() has no arguments, but a trailing comma counts, so f(a,) has two, the second empty.
    if (next_significant(start, call.close) < call.close || !out.empty()) out.emplace_back(start, call.close);
    return out;
}

}  // namespace db::tsql
