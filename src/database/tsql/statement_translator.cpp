#include "database/tsql/statement_translator.h"

#include "automation/strings.h"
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

// The information_schema.columns view, from the declared types of every table.
std::u16string information_schema_columns() {
    return u"(SELECT m.name COLLATE NOCASE AS table_name, p.name COLLATE NOCASE AS column_name, "
           u"CASE lower(trim(CASE WHEN instr(p.type, '(') > 0 THEN substr(p.type, 1, instr(p.type, '(') - 1) "
           u"ELSE p.type END)) WHEN 'integer' THEN 'int' ELSE lower(trim(CASE WHEN instr(p.type, '(') > 0 "
           u"THEN substr(p.type, 1, instr(p.type, '(') - 1) ELSE p.type END)) END COLLATE NOCASE AS data_type, "
           u"p.cid + 1 AS ordinal_position, CASE WHEN p.\"notnull\" THEN 'NO' ELSE 'YES' END AS is_nullable, "
           u"p.dflt_value AS column_default, 'dbo' AS table_schema "
           u"FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type IN ('table', 'view') "
           u"AND m.name NOT LIKE 'sqlite_%')";
}

}  // namespace

std::u16string StatementTranslator::statement(size_t begin, size_t end) {
    if (auto quick = quick_translation(begin, end)) return trimmed(*quick);
    literal_types_ = datetime_literals(t_, begin, end, dialect_);
    return trimmed(level(begin, end));
}

std::u16string StatementTranslator::string_literal(size_t i, bool datetime_place) const {
    std::u16string_view text = t_[i].text;
    if (text.front() != u'\'') text.remove_prefix(1);
    if (datetime_place || literal_types_.count(i)) {
        if (auto stored = stored_datetime_literal(text)) return u"'" + *stored + u"'";
    }
    return std::u16string(text);
}

std::u16string StatementTranslator::range(size_t begin, size_t end, bool datetime_place) {
    if (datetime_place) {
        if (auto s = lone_string(begin, end)) return string_literal(*s, true);
    }
    return trimmed(level(begin, end));
}

// Most statements the components send need at most their argument-less now and identity calls
// replaced: a statement with no other rewritten word, no "+", no comment, balanced parentheses
// and no text literal that reads as a date is translated token by token, skipping the full walk.
std::optional<std::u16string> StatementTranslator::quick_translation(size_t begin, size_t end) const {
    std::u16string out;
    int depth = 0;
    for (size_t i = begin; i < end; ++i) {
        const Token& tok = t_[i];
        switch (tok.kind) {
            case TokenKind::Comment: return std::nullopt;
            case TokenKind::Symbol:
                if (tok.text == u"+") return std::nullopt;
                if (tok.text == u"(") ++depth;
                if (tok.text == u")" && --depth < 0) return std::nullopt;
                break;
            case TokenKind::Word: {
                const bool now = is_any_word(tok, {u"getdate", u"sysdatetime"});
                if (now || is_word(tok, u"scope_identity")) {
                    const size_t open = next_significant(i + 1, end);
                    const size_t close = open < end ? next_significant(open + 1, end) : end;
                    if (close >= end || !is_symbol(t_[open], u"(") || !is_symbol(t_[close], u")")) return std::nullopt;
                    out += now ? kNowExpression : identity_call();
                    i = close;
                    continue;
                }
                for (auto word : kRewrittenWords)
                    if (is_word(tok, word)) return std::nullopt;
                break;
            }
            case TokenKind::String: {
                if (tok.text.front() != u'\'' || tok.text.size() < 2 || tok.text.back() != u'\'') return std::nullopt;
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

std::u16string StatementTranslator::level(size_t begin, size_t end) {
    const std::vector<Item> it = items(begin, end);
    const std::vector<bool> joins = text_joins(t_, it);
    std::u16string out;
    std::u16string limit;
    size_t cursor = begin;  // blanks between items are copied as they are
    auto copy_blanks_until = [&](size_t token) {
        for (; cursor < token; ++cursor) {
            if (is_blank(t_[cursor])) out += t_[cursor].kind == TokenKind::Comment ? u" " : t_[cursor].text;
        }
    };
    for (size_t k = 0; k < it.size(); ++k) {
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
        if (tok.kind == TokenKind::String) {
            out += string_literal(x.first, false);
        } else if (joins[k]) {
            out += u"||";
        } else if (is_word(tok, u"@@identity")) {
            out += identity_call();
        } else if (is_word(tok, u"current_timestamp")) {
            out += kNowExpression;
        } else if (is_word(tok, u"information_schema") && k + 2 < it.size() && it[k + 1].kind == Item::Plain &&
                   is_symbol(t_[it[k + 1].first], u".") && it[k + 2].kind == Item::Plain &&
                   is_name(t_[it[k + 2].first]) && lower_name(t_[it[k + 2].first]) == u"columns") {
            out += information_schema_columns();
            k += 2;
            cursor = it[k].close + 1;
            const bool aliased = k + 1 < it.size() && it[k + 1].kind == Item::Plain &&
                                 (is_name(t_[it[k + 1].first]) && !is_clause_word(t_[it[k + 1].first]));
            const bool as = k + 1 < it.size() && it[k + 1].kind == Item::Plain && is_word(t_[it[k + 1].first], u"as");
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
    if (!limit.empty()) {
        while (!out.empty() && is_layout_blank(out.back())) out.pop_back();
        out += u" LIMIT " + limit;
    }
    return out;
}

}  // namespace db::tsql
