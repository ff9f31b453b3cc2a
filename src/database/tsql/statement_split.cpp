/*
 * Cuts a tokenised batch into half-open token ranges, one per statement, and recognises statements
 * that begin by setting one of a fixed list of session options. The cutter makes a single forward
 * pass, carrying the parenthesis depth, the first word of the current statement and the last
 * significant token, which together decide whether a keyword at the start of a line begins a new
 * statement or carries on the old one. Ranges index the caller's token list and may hold only
 * blanks or nothing.
 */
#include "database/tsql/statement_split.h"

#include "database/tsql/token_walk.h"

namespace db::tsql {

bool is_option_statement(const std::vector<Token>& t, size_t begin, size_t end) {
    size_t i = begin;
    while (i < end && is_blank(t[i])) ++i;
    if (i >= end || !is_word(t[i], u"set")) return false;
    ++i;
    while (i < end && is_blank(t[i])) ++i;
    return i < end && is_any_word(t[i], {u"nocount", u"ansi_nulls", u"quoted_identifier", u"xact_abort",
                                         u"ansi_warnings", u"arithabort", u"concat_null_yields_null", u"dateformat",
                                         u"language", u"ansi_padding", u"implicit_transactions"});
}

std::vector<std::pair<size_t, size_t>> split_statements(const std::vector<Token>& t) {
    std::vector<std::pair<size_t, size_t>> out;
    size_t start = 0;
    int depth = 0;
    bool at_line_start = true;
    const Token* head = nullptr;      // first word of the current statement
    const Token* previous = nullptr;  // last significant token
    bool head_clause_seen = false;    // UPDATE has had its SET; INSERT has had VALUES
    auto finish = [&](size_t end) {
        out.emplace_back(start, end);
        start = end;
        head = nullptr;
        previous = nullptr;
        head_clause_seen = false;
    };
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& tok = t[i];
        if (tok.kind == TokenKind::Space) {
            if (tok.has_line_break) at_line_start = true;
            continue;
        }
        if (tok.kind == TokenKind::Comment) {
            // A line comment runs to the end of its line, so whatever follows it starts a new one.
            if (tok.text.starts_with(u"--")) at_line_start = true;
            continue;
        }
        const bool line_start = at_line_start;
        at_line_start = false;
        if (is_symbol(tok, u"(")) ++depth;
        if (is_symbol(tok, u")")) --depth;
        if (depth == 0 && is_symbol(tok, u";")) {
            finish(i);
            // The semicolon belongs to neither range.
            start = i + 1;
            continue;
        }
        // Without a head there is nothing to cut yet, so the first keyword of a batch yields no
        // empty range.
        if (depth == 0 && head && line_start &&
            is_any_word(tok,
                        {u"select", u"insert", u"update", u"delete", u"set", u"create", u"drop", u"alter", u"declare",
                         u"exec", u"execute", u"with", u"begin", u"commit", u"rollback", u"truncate", u"print"})) {
            bool continues = previous && (previous->kind == TokenKind::Symbol && !is_symbol(*previous, u")"));
            continues = continues ||
                        (previous && is_any_word(*previous, {u"union", u"all", u"except", u"intersect", u"as", u"then",
                                                             u"else", u"and", u"or", u"in", u"exists", u"not"}));
            if (is_word(tok, u"select"))
                continues = continues || (is_word(*head, u"insert") && !head_clause_seen) || is_word(*head, u"with");
            // With UPDATE t, SET a = 1 and SET NOCOUNT ON on three lines, the first SET continues
            // and the second cuts, since head_clause_seen is true by then.
            if (is_word(tok, u"set")) continues = continues || (is_word(*head, u"update") && !head_clause_seen);
            if (!continues) finish(i);
        }
        if (!head) head = &tok;
        if (depth == 0 && head &&
            ((is_word(*head, u"update") && is_word(tok, u"set")) ||
             (is_word(*head, u"insert") && (is_word(tok, u"values") || is_word(tok, u"select")))))
            head_clause_seen = true;
        previous = &tok;
    }
    // Added even when empty: "select 1;" gives the SELECT and an empty range after it.
    out.emplace_back(start, t.size());
    return out;
}

}  // namespace db::tsql
