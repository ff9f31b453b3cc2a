/*
 * Translates one SQL Server statement, given as a range of tokens, into the target's SQL text.
 * statement() first tries a token-by-token copy where the emitter allows it, and otherwise gathers
 * the date-time literals and column types and runs level(), which walks one expression level item
 * by item. Parentheses recurse: groups come back to level() directly, while calls go to the
 * emitter's call_text, which can use the argument helpers here. The virtual hooks supply the text
 * that differs between targets, and some constructs end in an error through unsupported().
 */
#include "database/tsql/statement_translator.h"

#include "automation/strings.h"
#include "database/column_types.h"
#include "database/datetime_text.h"
#include "database/quoted_text.h"
#include "database/tsql/datetime_places.h"
#include "database/tsql/text_joins.h"

namespace db::tsql {

namespace {

bool is_layout_blank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Without surrounding blanks, tabs and line breaks.
std::u16string trimmed(std::u16string_view s) {
    while (!s.empty() && is_layout_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_layout_blank(s.back())) s.remove_suffix(1);
    return std::u16string(s);
}

// The stored form of a '...' literal (quotes included, '' inside) whose content reads as a date;
// nullopt for any other, also for an unterminated one.
std::optional<std::u16string> stored_datetime_literal(std::u16string_view quoted) {
    std::optional<std::u16string> content = literal_content(quoted);
    if (!content) return std::nullopt;
    return normalise_datetime_text(*content);
}

// Every word the translation rewrites, as a call or on its own.
constexpr std::u16string_view kRewrittenWords[] = {
    u"getdate",   u"sysdatetime", u"isnull",  u"scope_identity", u"len", u"datalength",        u"substring",
    u"charindex", u"datediff",    u"convert", u"@@identity",     u"top", u"current_timestamp", u"information_schema"};

}  // namespace

std::u16string StatementTranslator::statement(size_t begin, size_t end) {
    // Runs before either path, because both ask for now_expression(), and the SQLite emitter's
    // answer depends on the kind of statement.
    starting_statement(begin, end);
    if (allows_quick_translation()) {
        if (auto quick = quick_translation(begin, end)) return trimmed(*quick);
    }
    // Both are rebuilt only here, so after a quick translation they still describe an earlier
    // statement. They must be in place before level(), as the emitter's hooks may read them.
    literal_types_ = datetime_literals(t_, begin, end, dialect_);
    columns_ = std::make_unique<StatementColumns>(t_, begin, end, dialect_);
    return trimmed(level(begin, end));
}

std::u16string StatementTranslator::plain_call(const Item& c, const Arguments& args) {
    std::u16string out(t_[c.first].text);
    for (size_t i = c.first + 1; i < c.open; ++i) out += t_[i].text;
    out += u"(";
    for (size_t k = 0; k < args.size(); ++k) {
        if (k) out += u",";
        out += level(args[k].first, args[k].second);
    }
    return out + u")";
}

void StatementTranslator::require_arguments(const std::u16string& name, const Arguments& args, size_t n) const {
    if (args.size() != n) unsupported(name + u" with " + automation::decimal(int64_t(args.size())) + u" arguments");
}

std::u16string StatementTranslator::convert_type(const Arguments& args) const {
    if (args.empty()) return {};
    const size_t p = next_significant(args[0].first, args[0].second);
    // Only the first token counts, so varchar(20) gives varchar.
    return p < args[0].second ? lower_name(t_[p]) : u"";
}

std::u16string StatementTranslator::convert_style(const Arguments& args) const {
    if (args.size() != 3) return {};
    const size_t p = next_significant(args[2].first, args[2].second);
    return p < args[2].second ? automation::Trim(std::u16string(t_[p].text)) : u"";
}

namespace {

bool is_blank_text(std::u16string_view s) {
    for (char16_t c : s)
        if (!is_layout_blank(c)) return false;
    return true;
}

// The whole number a text reads as, in SQL Server's conversion of a text to int: blanks around
// it, a sign; nullopt for any other text.
std::optional<std::u16string> whole_number_text(std::u16string_view s) {
    while (!s.empty() && is_layout_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_layout_blank(s.back())) s.remove_suffix(1);
    std::u16string out;
    if (!s.empty() && (s.front() == u'-' || s.front() == u'+')) {
        if (s.front() == u'-') out += u'-';
        s.remove_prefix(1);
    }
    // The sign is already off, so the limit is 18 digits, which always fit a 64-bit integer. A
    // lone sign leaves nothing and is refused, as is "- 5", whose blank is no digit; " +12 " gives
    // 12.
    if (s.empty() || s.size() > 18) return std::nullopt;
    for (char16_t c : s)
        if (c < u'0' || c > u'9') return std::nullopt;
    return out + std::u16string(s);
}

}  // namespace

std::optional<std::u16string> StatementTranslator::fallback_in_type(const std::u16string& first_type, size_t begin,
                                                                    size_t end) {
    if (first_type.empty()) return std::nullopt;
    const bool number_column = first_type == u"int" || first_type == u"integer" || first_type == u"smallint" ||
                               first_type == u"tinyint" || first_type == u"bigint" || first_type == u"bit";
    const size_t i = next_significant(begin, end);
    if (i >= end || next_significant(i + 1, end) != end) return std::nullopt;
    const Token& tok = t_[i];
    if (number_column && tok.kind == TokenKind::String) {
        // The value decides the translation: a stand-in for a shape's literal cannot be converted.
        if (dialect_.literals_are_stand_ins) unsupported(u"isNull with a text for a number, as a shape");
        const std::optional<std::u16string> content = literal_content(tok.text);
        if (!content) return std::nullopt;
        if (is_blank_text(*content)) return u"0";
        return whole_number_text(*content);
    }
    if (is_text_type(first_type) && tok.kind == TokenKind::Number) return u"'" + std::u16string(tok.text) + u"'";
    return std::nullopt;
}

std::u16string StatementTranslator::range(size_t begin, size_t end, bool datetime_place) {
    if (datetime_place) {
        // Only a literal standing alone is passed as a date-time; inside a longer expression it
        // goes through level(), which calls string_literal with false.
        if (auto s = lone_string(begin, end)) return string_literal(*s, true);
    }
    return trimmed(level(begin, end));
}

// Most statements the components send need at most their argument-less now and identity calls
// replaced: a statement with no other rewritten word, no "+", no comment, balanced parentheses
// and no text literal that reads as a date is translated token by token, skipping the full walk.
std::optional<std::u16string> StatementTranslator::quick_translation(size_t begin, size_t end) const {
    // This path never calls plain_token, like_operator or after_like_operand, so whatever an
    // emitter changes through them would be missing from its quick translations.
    std::u16string out;
    int depth = 0;
    for (size_t i = begin; i < end; ++i) {
        const Token& tok = t_[i];
        switch (tok.kind) {
            case TokenKind::Comment: return std::nullopt;
            case TokenKind::Symbol:
                if (tok.text == u"+") return std::nullopt;
                if (tok.text == u"(") ++depth;
                // Stops at a parenthesis closed before it is opened; ")(" would otherwise end at
                // depth 0 and pass the last check.
                if (tok.text == u")" && --depth < 0) return std::nullopt;
                break;
            case TokenKind::Word: {
                const bool now = is_any_word(tok, {u"getdate", u"sysdatetime"});
                if (now || is_word(tok, u"scope_identity")) {
                    const size_t open = next_significant(i + 1, end);
                    const size_t close = open < end ? next_significant(open + 1, end) : end;
                    // Only an empty argument list qualifies; a bare getdate or one with arguments
                    // goes to the full walk. The test of close comes first, since close equals end
                    // when a parenthesis is missing and the indexes may then be out of range.
                    if (close >= end || !is_symbol(t_[open], u"(") || !is_symbol(t_[close], u")")) return std::nullopt;
                    out += now ? now_expression() : identity_call();
                    i = close;
                    continue;
                }
                for (auto word : kRewrittenWords)
                    if (is_word(tok, word)) return std::nullopt;
                break;
            }
            case TokenKind::String: {
                if (tok.text.front() != u'\'' || tok.text.size() < 2 || tok.text.back() != u'\'') return std::nullopt;
                // Whether such a literal is rewritten depends on its place, which only the full
                // walk works out.
                if (stored_datetime_literal(tok.text)) return std::nullopt;
                break;
            }
            default: break;
        }
        out += tok.text;
    }
    if (depth != 0) return std::nullopt;
    return out;
}

// One pass over the level's items whose cases share its state (inside the select list, after a LIKE
// operand, the pending LIMIT), so it stays whole.
// NOLINTNEXTLINE(readability-function-size)
std::u16string StatementTranslator::level(size_t begin, size_t end) {
    const std::vector<Item> it = items(begin, end);
    const std::vector<bool> joins = text_joins(t_, it);
    std::u16string out;
    // The TOP count waits here until the level ends. Each parenthesised level has its own, so a
    // subquery's LIMIT stays inside its parentheses. For example, "select top 5 name from t order
    // by id" becomes "select name from t order by id LIMIT 5".
    std::u16string limit;
    bool select_list = false;     // between SELECT and the end of its result columns, at this level
    size_t like_operand_end = 0;  // the item after LIKE's first right-hand primary, plus one
    auto plain_word = [&](size_t k, std::initializer_list<std::u16string_view> words) {
        return k < it.size() && it[k].kind == Item::Plain && is_any_word(t_[it[k].first], words);
    };
    size_t cursor = begin;  // blanks between items are copied as they are
    auto copy_blanks_until = [&](size_t token) {
        for (; cursor < token; ++cursor) {
            // A comment shrinks to one space, which still keeps the words on either side apart.
            if (is_blank(t_[cursor])) out += t_[cursor].kind == TokenKind::Comment ? u" " : t_[cursor].text;
        }
    };
    for (size_t k = 0; k < it.size(); ++k) {
        // In "a like b and c", with items numbered from 0, LIKE is 1 and its operand 2, so
        // like_operand_end is 4 and the text goes in at item 3, ahead of the blank before "and".
        // Zero means no operand is pending.
        if (like_operand_end != 0 && k + 1 == like_operand_end) {
            out += after_like_operand();
            like_operand_end = 0;
        }
        const Item& x = it[k];
        copy_blanks_until(x.first);
        cursor = x.close + 1;
        if (x.kind == Item::Call) {
            out += call_text(x);
            continue;
        }
        if (x.kind == Item::Group) {
            out += group_text(x);
            continue;
        }
        const Token& tok = t_[x.first];
        // Only words of this level are seen, so the FROM of a subquery in the select list does not
        // end the list.
        if (is_word(tok, u"select")) {
            select_list = true;
        } else if (is_any_word(tok, {u"from", u"into", u"where", u"union", u"except", u"intersect", u"group", u"order",
                                     u"having"})) {
            select_list = false;
        }
        if (is_word(tok, u"like")) {
            out += like_operator(x.first);
            // The first primary of the right operand: a name with its qualifiers, or one item.
            size_t e = k + 1;
            if (e < it.size()) {
                // t.pattern is three items, so each qualifier moves e on by two, to the last name.
                while (e + 2 < it.size() && it[e].kind == Item::Plain && is_name(t_[it[e].first]) &&
                       it[e + 1].kind == Item::Plain && is_symbol(t_[it[e + 1].first], u".") &&
                       it[e + 2].kind == Item::Plain && is_name(t_[it[e + 2].first]))
                    e += 2;
                like_operand_end = e + 2;
            }
            continue;
        }
        // The emitter is asked before the cases below, so it can replace any plain token but LIKE,
        // which was handled above. The flag marks a name after AS in the select list, a column
        // alias; for a table alias after FROM, select_list is already off.
        if (auto written = plain_token(x.first, select_list && k > 0 && plain_word(k - 1, {u"as"}))) {
            out += *written;
        } else if (tok.kind == TokenKind::String) {
            out += string_literal(x.first, false);
        } else if (joins[k]) {
            out += u"||";
        } else if (is_word(tok, u"@@identity")) {
            out += identity_call();
        } else if (is_word(tok, u"current_timestamp")) {
            out += now_expression();
        } else if (is_word(tok, u"information_schema") && k + 2 < it.size() && it[k + 1].kind == Item::Plain &&
                   is_symbol(t_[it[k + 1].first], u".") && it[k + 2].kind == Item::Plain &&
                   is_name(t_[it[k + 2].first]) && lower_name(t_[it[k + 2].first]) == u"columns") {
            out += information_schema_columns();
            k += 2;
            cursor = it[k].close + 1;
            // A following name that is not a clause word is the statement's own alias, so
            // "information_schema.columns c" keeps c. AS is itself a clause word and needs its own
            // test.
            const bool aliased = k + 1 < it.size() && it[k + 1].kind == Item::Plain &&
                                 (is_name(t_[it[k + 1].first]) && !is_clause_word(t_[it[k + 1].first]));
            const bool as = k + 1 < it.size() && it[k + 1].kind == Item::Plain && is_word(t_[it[k + 1].first], u"as");
            // Gives the replacement the view's name, so that references such as columns.table_name
            // still resolve.
            if (!aliased && !as) out += u" AS columns";
        } else if (is_word(tok, u"top") && k > 0 && it[k - 1].kind == Item::Plain &&
                   is_any_word(t_[it[k - 1].first], {u"select", u"distinct"}) && k + 1 < it.size()) {
            const Item& n = it[k + 1];
            if (n.kind == Item::Plain && t_[n.first].kind == TokenKind::Number) {
                limit = std::u16string(t_[n.first].text);
            } else if (n.kind == Item::Group) {
                limit = group_text(n);
            } else {
                unsupported(u"TOP without a number");
            }
            if (k + 2 < it.size() && it[k + 2].kind == Item::Plain && is_word(t_[it[k + 2].first], u"percent"))
                unsupported(u"TOP ... PERCENT");
            ++k;
            cursor = n.close + 1;
            // Drop the blank run after "TOP n" so the column list keeps its spacing.
            while (cursor < end && t_[cursor].kind == TokenKind::Space) ++cursor;
            continue;
        } else {
            out += tok.text;
        }
    }
    copy_blanks_until(end);
    // The operand was the last item, so the loop never reached the item after it.
    if (like_operand_end != 0) out += after_like_operand();
    // Blanks left at the end are dropped so that exactly one space precedes LIMIT.
    if (!limit.empty()) {
        while (!out.empty() && is_layout_blank(out.back())) out.pop_back();
        out += u" LIMIT " + limit;
    }
    return out;
}

}  // namespace db::tsql
