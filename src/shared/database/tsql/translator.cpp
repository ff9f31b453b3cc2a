/*
 * Turns a batch of T-SQL into separate statements for SQLite. translate_batch cuts the batch into
 * tokens, splits those into statements, drops SET options and hands each remaining range to one
 * Translator. Simple statements are copied in a single pass; for others the text literals standing
 * in date-time places are marked first, and then level() rewrites the statement, calling itself
 * for arguments and parenthesised groups. Tokens without a rule are copied as written, and
 * constructs recognised as having no translation raise a provider error.
 */
#include "shared/database/tsql/translator.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "automation/strings.h"
#include "shared/database/column_types.h"
#include "shared/database/datetime_text.h"
#include "shared/database/provider_error.h"
#include "shared/database/tsql/tokenizer.h"

namespace db::tsql {

namespace {

// Never returns, which lets matching_close, datediff and convert end with a call to it instead of
// a return value.
[[noreturn]] void unsupported(const std::u16string& what) {
    raise_provider(kErrorsInCommand, u"The SQLite back end cannot run " + what, u"SQLite");
}

bool is_any_word(const Token& t, std::initializer_list<std::u16string_view> words) {
    for (auto w : words) {
        if (is_word(t, w)) return true;
    }
    return false;
}

// Without surrounding blanks, tabs and line breaks.
std::u16string trimmed(std::u16string_view s) {
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return std::u16string(s);
}

bool is_symbol(const Token& t, std::u16string_view s) { return t.kind == TokenKind::Symbol && t.text == s; }
bool is_blank(const Token& t) { return t.kind == TokenKind::Space || t.kind == TokenKind::Comment; }
// Keywords are words too, so a caller that looks for a table or an alias also has to rule out
// is_clause_word.
bool is_name(const Token& t) { return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName; }

// Words that end a name list or cannot be an alias.
bool is_clause_word(const Token& t) {
    // "as" belongs to the list, so code that accepts an alias has to test for "as" separately.
    return is_any_word(t, {u"where", u"join", u"inner", u"left", u"right", u"full", u"outer", u"cross", u"on",
                           u"order", u"group", u"having", u"union", u"set", u"values", u"select", u"from",
                           u"and", u"or", u"limit", u"as", u"with", u"except", u"intersect", u"into", u"output"});
}

// One element of an expression level: a token, a call name(...) or a parenthesised group.
struct Item {
    // For Plain, first, open and close are the same index. That makes close + 1 the token after
    // the item, whatever its kind.
    enum Kind { Plain, Call, Group } kind;
    size_t first;  // the token (Plain), the name (Call) or "(" (Group)
    size_t open;   // "(" of Call and Group
    size_t close;  // ")" of Call and Group
};

class Translator {
public:
    Translator(const std::vector<Token>& tokens, const Dialect& dialect) : t_(tokens), dialect_(dialect) {}

    // Marking has to come before level(), because string_literal looks the marks up while the text
    // is built. Marks are token indexes of the whole batch, and those of the previous statement
    // are cleared first.
    std::u16string statement(size_t begin, size_t end) {
        if (auto quick = quick_translation(begin, end)) return trimmed(*quick);
        literal_types_.clear();
        find_datetime_literals(begin, end);
        return trimmed(level(begin, end));
    }

private:
    // Held by reference, like the dialect: both must outlive the Translator, as they do in
    // translate_batch.
    const std::vector<Token>& t_;
    const Dialect& dialect_;
    // Text literals (by token index) that sit in a date-time column's place.
    std::unordered_map<size_t, bool> literal_types_;

    // Gives end when only blanks and comments are left, so the result has to be compared with end
    // before it is used as an index.
    size_t next_significant(size_t i, size_t end) const {
        while (i < end && is_blank(t_[i])) ++i;
        return i;
    }
    // Expects open to be the index of a "(". For "(a(b)c)" the depth runs 1, 2, 1, 0, and the last
    // ")" is returned. A parenthesis inside a text literal is part of a String token and is not
    // counted.
    size_t matching_close(size_t open, size_t end) const {
        int depth = 0;
        for (size_t i = open; i < end; ++i) {
            if (is_symbol(t_[i], u"(")) ++depth;
            if (is_symbol(t_[i], u")") && --depth == 0) return i;
        }
        unsupported(u"a statement with unbalanced parentheses");
    }

    // "Len(a) + (b)" gives a Call, a Plain "+" and a Group. What lies inside the parentheses is
    // not split here; level() does that when it gets to them.
    std::vector<Item> items(size_t begin, size_t end) const {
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
                // The words listed can stand before "(" without being functions, as in "x in (1,
                // 2)"; they stay Plain and the parentheses become a Group. The table name in
                // "insert into t (a, b)" does count as a Call, and call_text gives it back with
                // its name and spacing.
                if (j < end && is_symbol(t_[j], u"(") && !is_clause_word(t_[i]) &&
                    !is_any_word(t_[i], {u"in", u"exists", u"not", u"is", u"like", u"then", u"else", u"when",
                                         u"case", u"between", u"by", u"into", u"table", u"over"})) {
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

    // The comma-separated arguments of a call, as token ranges.
    std::vector<std::pair<size_t, size_t>> arguments(const Item& call) const {
        // Only commas outside inner parentheses separate: "f(a, g(b, c))" has the two arguments
        // "a" and " g(b, c)". The ranges keep their blanks. A Group can be passed too, as is done
        // for a row of INSERT values.
        std::vector<std::pair<size_t, size_t>> out;
        int depth = 0;
        size_t start = call.open + 1;
        for (size_t i = call.open + 1; i < call.close; ++i) {
            if (is_symbol(t_[i], u"(")) ++depth;
            if (is_symbol(t_[i], u")")) --depth;
            if (depth == 0 && is_symbol(t_[i], u",")) {
                out.emplace_back(start, i);
                start = i + 1;
            }
        }
        // "f()" has no arguments, but once a comma has been seen the rest counts even when blank,
        // so "f(a,)" has two.
        if (next_significant(start, call.close) < call.close || !out.empty()) out.emplace_back(start, call.close);
        return out;
    }

    // Gives the token's index only when the literal is alone but for blanks and comments; "'a' +
    // 'b'" gives nothing.
    std::optional<size_t> lone_string(size_t begin, size_t end) const {
        size_t i = next_significant(begin, end);
        if (i >= end || t_[i].kind != TokenKind::String) return std::nullopt;
        if (next_significant(i + 1, end) != end) return std::nullopt;
        return i;
    }

    // A text literal as SQLite writes it: N'...' loses its prefix, the content never changes; one
    // in a date-time place is rewritten to the stored form when it reads as a date.
    std::u16string string_literal(size_t i, bool datetime_place) const {
        std::u16string_view text = t_[i].text;
        // A literal that does not begin with its quote carries the N prefix, which is cut off
        // here.
        if (text.front() != u'\'') text.remove_prefix(1);
        // The place is known in two ways: the caller says so, as for DATEDIFF arguments, or
        // find_datetime_literals has marked the token. A text that cannot be read as a date falls
        // through and is written as it stands.
        if (datetime_place || literal_types_.count(i)) {
            if (text.size() >= 2 && text.back() == u'\'') {
                std::u16string inner = automation::Replace(text.substr(1, text.size() - 2), u"''", u"'");
                if (auto stored = normalise_datetime_text(inner)) return u"'" + *stored + u"'";
            }
        }
        return std::u16string(text);
    }

    // An argument of a rewritten call, without its surrounding blanks.
    std::u16string range(size_t begin, size_t end, bool datetime_place = false) {
        // Only a literal standing alone is treated as a date. A column or a longer expression in
        // the same place goes through level() like any other.
        if (datetime_place) {
            if (auto s = lone_string(begin, end)) return string_literal(*s, true);
        }
        return trimmed(level(begin, end));
    }

    // The inside is a level of its own, so the LIMIT made from a TOP in a subquery lands before
    // the closing parenthesis.
    std::u16string group_text(const Item& g) { return u"(" + level(g.open + 1, g.close) + u")"; }

    static std::u16string lower_name(const Token& t) { return automation::LCase(name_of(t)); }

    // Every word the translation rewrites, as a call or on its own.
    static constexpr std::u16string_view kRewrittenWords[] = {
        u"getdate",   u"sysdatetime", u"isnull",   u"scope_identity", u"len",     u"datalength",        u"substring",
        u"charindex", u"datediff",    u"convert",  u"@@identity",     u"top",     u"current_timestamp", u"information_schema"};

    // Most statements the components send need at most their argument-less now and identity calls
    // replaced: a statement with no other rewritten word, no "+", no comment, balanced parentheses
    // and no text literal that reads as a date is translated token by token, skipping the full walk.
    std::optional<std::u16string> quick_translation(size_t begin, size_t end) const {
        // An empty optional means that the full walk has to do the statement; no error is raised
        // from here.
        std::u16string out;
        int depth = 0;
        for (size_t i = begin; i < end; ++i) {
            const Token& tok = t_[i];
            switch (tok.kind) {
            case TokenKind::Comment: return std::nullopt;
            case TokenKind::Symbol:
                // A "+" may have to become "||", which depends on its operands, and those are
                // judged only in text_joins.
                if (tok.text == u"+") return std::nullopt;
                if (tok.text == u"(") ++depth;
                if (tok.text == u")" && --depth < 0) return std::nullopt;
                break;
            case TokenKind::Word: {
                const bool now = is_any_word(tok, {u"getdate", u"sysdatetime"});
                if (now || is_word(tok, u"scope_identity")) {
                    const size_t open = next_significant(i + 1, end);
                    const size_t close = open < end ? next_significant(open + 1, end) : end;
                    // close is tested against end first. When open has reached end, close is end
                    // as well, so neither index is used out of range. A call that does have
                    // arguments goes to the full walk, where the arity check reports it.
                    if (close >= end || !is_symbol(t_[open], u"(") || !is_symbol(t_[close], u")")) return std::nullopt;
                    out += now ? std::u16string_view(kNowExpression)
                               : (dialect_.native ? u"scope_identity()" : u"last_insert_rowid()");
                    i = close;
                    continue;
                }
                // getdate, sysdatetime and scope_identity were dealt with above, so the other
                // words of the list are what this finds.
                for (auto word : kRewrittenWords)
                    if (is_word(tok, word)) return std::nullopt;
                break;
            }
            case TokenKind::String: {
                // Also sends N'...' to the full walk, which removes the prefix.
                if (tok.text.front() != u'\'' || tok.text.size() < 2 || tok.text.back() != u'\'') return std::nullopt;
                const std::u16string inner = automation::Replace(tok.text.substr(1, tok.text.size() - 2), u"''", u"'");
                // Whether the literal stands in a date-time place is not known here, so one that
                // merely reads as a date is enough to decline.
                if (normalise_datetime_text(inner)) return std::nullopt;
                break;
            }
            default: break;
            }
            out += tok.text;
        }
        // An unclosed "(" goes to the full walk too, where matching_close raises the error.
        if (depth != 0) return std::nullopt;
        return out;
    }

    // Rewrites the functions known by name and passes on the rest. Arguments are translated
    // through range() or level(), so nested calls are rewritten as well: "isNull(a, getdate())"
    // becomes ifnull with the now expression inside.
    std::u16string call_text(const Item& c) {
        const std::u16string name = lower_name(t_[c.first]);
        auto args = arguments(c);
        auto arg = [&](size_t k, bool datetime_place = false) {
            return range(args[k].first, args[k].second, datetime_place);
        };
        // The count has to match exactly. This also protects arg(), which indexes the arguments
        // without a check of its own.
        auto arity = [&](size_t n) {
            if (args.size() != n) unsupported(name + u" with " + automation::decimal(int64_t(args.size())) + u" arguments");
        };
        if (name == u"getdate" || name == u"sysdatetime") {
            arity(0);
            return std::u16string(kNowExpression);
        }
        if (name == u"isnull") {
            arity(2);
            return u"ifnull(" + arg(0) + u", " + arg(1) + u")";
        }
        if (name == u"scope_identity") {
            arity(0);
            return dialect_.native ? u"scope_identity()" : u"last_insert_rowid()";
        }
        if (name == u"len") {
            arity(1);
            // LEN leaves trailing blanks out of the count and SQLite's length does not, hence the
            // rtrim: Len('ab  ') gives 2. The DATALENGTH branch below has no rtrim and gives 4 for
            // the same text.
            return u"length(rtrim(" + arg(0) + u"))";
        }
        if (name == u"datalength") {
            arity(1);
            return u"length(" + arg(0) + u")";
        }
        if (name == u"substring") {
            arity(3);
            return u"substr(" + arg(0) + u", " + arg(1) + u", " + arg(2) + u")";
        }
        if (name == u"charindex") {
            arity(2);
            // The arguments change places: CHARINDEX takes the text to find first, instr takes it
            // second. CharIndex('b', 'abc') becomes instr('abc', 'b'), which is 2.
            return u"instr(" + arg(1) + u", " + arg(0) + u")";
        }
        if (name == u"datediff") return datediff(c, args);
        if (name == u"convert") return convert(args);
        // Any other function keeps its name and spacing; its arguments are translated.
        std::u16string out(t_[c.first].text);
        for (size_t i = c.first + 1; i < c.open; ++i) out += t_[i].text;
        out += u"(";
        for (size_t k = 0; k < args.size(); ++k) {
            // Only the comma is added, since level() keeps the blanks inside each argument: "f(a,
            // b)" comes out with its spacing unchanged.
            if (k) out += u",";
            out += level(args[k].first, args[k].second);
        }
        return out + u")";
    }

    // Counts the boundaries crossed between the two dates, as DATEDIFF does, and not the time
    // elapsed. Both dates are therefore cut down to the unit asked for before they are subtracted,
    // the first from the second.
    std::u16string datediff(const Item&, const std::vector<std::pair<size_t, size_t>>& args) {
        if (args.size() != 3) unsupported(u"DATEDIFF without three arguments");
        size_t p = next_significant(args[0].first, args[0].second);
        const std::u16string part = p < args[0].second ? lower_name(t_[p]) : u"";
        const std::u16string a = range(args[1].first, args[1].second, true);
        const std::u16string b = range(args[2].first, args[2].second, true);
        // strftime gives text, so the cast is needed before years and months can be calculated
        // with.
        auto integer = [](const std::u16string& fmt, const std::u16string& x) {
            return u"CAST(strftime('" + fmt + u"', " + x + u") AS INTEGER)";
        };
        // The difference of two julian days is a fraction of a day, multiplied by the units in a
        // day; round removes the floating-point remainder before the cast cuts it off. In minutes,
        // 10:00:59 to 10:01:00 is cut to 10:00:00 and 10:01:00, a difference of 1/1440 day, which
        // gives 1.
        auto span = [&](const std::u16string& fmt, const std::u16string& per_day) {
            return u"CAST(round((julianday(strftime('" + fmt + u"', " + b + u")) - julianday(strftime('" + fmt +
                   u"', " + a + u"))) * " + per_day + u") AS INTEGER)";
        };
        // date() drops the time of day, so 23:59 to 00:01 on the next day counts as 1.
        if (part == u"d" || part == u"dd" || part == u"day")
            return u"CAST(julianday(date(" + b + u")) - julianday(date(" + a + u")) AS INTEGER)";
        // From 2023-12-31 to 2024-01-01 this is (2024 - 2023) * 12 + 1 - 12 = 1, though only one
        // day has passed.
        if (part == u"m" || part == u"mm" || part == u"month")
            return u"((" + integer(u"%Y", b) + u" - " + integer(u"%Y", a) + u") * 12 + " + integer(u"%m", b) +
                   u" - " + integer(u"%m", a) + u")";
        if (part == u"yy" || part == u"yyyy" || part == u"year")
            return u"(" + integer(u"%Y", b) + u" - " + integer(u"%Y", a) + u")";
        if (part == u"hh" || part == u"hour") return span(u"%Y-%m-%d %H:00:00", u"24");
        if (part == u"mi" || part == u"n" || part == u"minute") return span(u"%Y-%m-%d %H:%M:00", u"1440");
        if (part == u"ss" || part == u"s" || part == u"second") return span(u"%Y-%m-%d %H:%M:%S", u"86400");
        unsupported(u"DATEDIFF with the date part \"" + part + u"\"");
    }

    // Reads only the first word of the type, so varchar and varchar(20) take the same branch. The
    // type decides the cast; the style matters only for text types.
    std::u16string convert(const std::vector<std::pair<size_t, size_t>>& args) {
        if (args.size() < 2 || args.size() > 3) unsupported(u"CONVERT without two or three arguments");
        size_t p = next_significant(args[0].first, args[0].second);
        const std::u16string type = p < args[0].second ? lower_name(t_[p]) : u"";
        std::u16string style;
        if (args.size() == 3) style = std::u16string(automation::Trim(std::u16string(
                                  std::u16string_view(t_[next_significant(args[2].first, args[2].second)].text))));
        if (is_text_type(type)) {
            // A style means that a date is being formatted, so a lone literal is brought to the
            // stored form for strftime to read. Without a style the literal keeps its own text.
            const std::u16string x = range(args[1].first, args[1].second, !style.empty());
            auto fmt = [&](const std::u16string& f) { return u"strftime('" + f + u"', " + x + u")"; };
            if (style.empty()) return u"CAST(" + x + u" AS TEXT)";
            // Gives "05 Mar 2024". The month's name is cut from the list at month * 3 - 2: March
            // starts at 3 * 3 - 2 = 7, where "Mar" stands. The cast turns the text "03" into a
            // number first.
            if (style == u"106")
                return u"(" + fmt(u"%d ") + u" || substr('JanFebMarAprMayJunJulAugSepOctNovDec', " +
                       u"CAST(" + fmt(u"%m") + u" AS INTEGER) * 3 - 2, 3) || " + fmt(u" %Y") + u")";
            // For 5 March 2024, style 103 gives 05/03/2024 and style 112 gives 20240305. Style 121
            // differs from 120 by %f, which writes the seconds with their fraction.
            if (style == u"103") return fmt(u"%d/%m/%Y");
            if (style == u"108") return fmt(u"%H:%M:%S");
            if (style == u"112") return fmt(u"%Y%m%d");
            if (style == u"120") return fmt(u"%Y-%m-%d %H:%M:%S");
            if (style == u"121") return fmt(u"%Y-%m-%d %H:%M:%f");
            unsupported(u"CONVERT with style " + style);
        }
        if (type == u"int" || type == u"smallint" || type == u"tinyint" || type == u"bigint" || type == u"bit")
            return u"CAST(" + range(args[1].first, args[1].second) + u" AS INTEGER)";
        if (type == u"float" || type == u"real" || type == u"decimal" || type == u"numeric" || type == u"money")
            return u"CAST(" + range(args[1].first, args[1].second) + u" AS REAL)";
        // No cast is written, because date-times are kept as text: a lone literal is normalised
        // and another expression is passed on translated.
        if (is_datetime_type(type)) return range(args[1].first, args[1].second, true);
        unsupported(u"CONVERT to " + type);
    }

    // The information_schema.columns view, from the declared types of every table.
    static std::u16string information_schema_columns() {
        // Each table or view is joined with its own column list. The type is cut at "(" and put in
        // lower case, so "VARCHAR(50)" reads as varchar, and integer is reported as int. cid
        // counts from 0, hence the + 1. NOCASE lets a query compare the names without regard to
        // case.
        return u"(SELECT m.name COLLATE NOCASE AS table_name, p.name COLLATE NOCASE AS column_name, "
               u"CASE lower(trim(CASE WHEN instr(p.type, '(') > 0 THEN substr(p.type, 1, instr(p.type, '(') - 1) "
               u"ELSE p.type END)) WHEN 'integer' THEN 'int' ELSE lower(trim(CASE WHEN instr(p.type, '(') > 0 "
               u"THEN substr(p.type, 1, instr(p.type, '(') - 1) ELSE p.type END)) END COLLATE NOCASE AS data_type, "
               u"p.cid + 1 AS ordinal_position, CASE WHEN p.\"notnull\" THEN 'NO' ELSE 'YES' END AS is_nullable, "
               u"p.dflt_value AS column_default, 'dbo' AS table_schema "
               u"FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type IN ('table', 'view') "
               u"AND m.name NOT LIKE 'sqlite_%')";
    }

    // A number literal, with or without its sign, alone in the token range.
    bool is_number_literal(size_t begin, size_t end) const {
        // Accepts "0" and "- 1" but not "0 + 1", because nothing but blanks may follow the number.
        size_t i = next_significant(begin, end);
        if (i < end && (is_symbol(t_[i], u"-") || is_symbol(t_[i], u"+"))) i = next_significant(i + 1, end);
        return i < end && t_[i].kind == TokenKind::Number && next_significant(i + 1, end) == end;
    }

    // Judges by form alone, without looking up column types: a bare column is not taken for text,
    // so "a + b" stays an addition unless another operand of the chain is text. An empty range or
    // several items, such as "t.name", give false.
    bool is_text_operand(const std::vector<Item>& it, size_t a, size_t b) const {
        // One primary: a text literal, a call that yields text, or a parenthesised text join.
        if (b != a + 1) return false;
        const Item& x = it[a];
        if (x.kind == Item::Plain) return t_[x.first].kind == TokenKind::String;
        if (x.kind == Item::Call) {
            const auto args = arguments(x);
            // isNull(n, 0) stands for a number.
            if (is_any_word(t_[x.first], {u"isnull", u"ifnull"}))
                return !(args.size() == 2 && is_number_literal(args[1].first, args[1].second));
            if (is_word(t_[x.first], u"convert")) {
                if (args.empty()) return false;
                const size_t p = next_significant(args[0].first, args[0].second);
                return p < args[0].second && is_text_type(lower_name(t_[p]));
            }
            return false;
        }
        // A single item in parentheses is judged as if they were not there, so ('a') is text.
        // Otherwise the group is text when one of its own "+" signs joins texts, as in (a + 'b').
        const std::vector<Item> inner = items(x.open + 1, x.close);
        if (inner.size() == 1) return is_text_operand(inner, 0, 1);
        const std::vector<bool> joins = text_joins(inner);
        return std::find(joins.begin(), joins.end(), true) != joins.end();
    }

    // Extent of the primary ending just before item p (exclusive end p), as [start, p).
    size_t primary_start(const std::vector<Item>& it, size_t p) const {
        // A "+" that opens the level has no left operand. The caller then gets the empty range [0,
        // 0), which is_text_operand answers with false.
        if (p == 0) return 0;
        size_t s = p - 1;
        // Steps back over dotted names two items at a time: for "dbo.t.name + x" the start moves
        // from name to t and then to dbo.
        while (s >= 2 && it[s].kind == Item::Plain && is_name(t_[it[s].first]) && it[s - 1].kind == Item::Plain &&
               is_symbol(t_[it[s - 1].first], u".") && it[s - 2].kind == Item::Plain && is_name(t_[it[s - 2].first]))
            s -= 2;
        return s;
    }
    // Here p is the "+" itself, and the result is the index after its right operand. For "+
    // t.name" with p = 0 that is 4, as the operand takes the three items after the sign.
    size_t primary_end(const std::vector<Item>& it, size_t p) const {
        size_t e = p + 1;
        if (e >= it.size()) return it.size();
        size_t s = e;
        if (it[s].kind == Item::Plain && is_name(t_[it[s].first])) {
            while (s + 2 < it.size() && it[s + 1].kind == Item::Plain && is_symbol(t_[it[s + 1].first], u".") &&
                   it[s + 2].kind == Item::Plain && is_name(t_[it[s + 2].first]))
                s += 2;
        }
        return s + 1;
    }

    // Which "+" items join texts: a chain of "+" joins texts when any of its operands is text.
    std::vector<bool> text_joins(const std::vector<Item>& it) const {
        // In "a + b + 'x'" both signs are marked although only the last operand is text, so the
        // whole chain is joined. In "a + 'x' = b + 1" the "=" ends the first chain, and the second
        // "+" stays an addition.
        std::vector<bool> join(it.size(), false);
        size_t i = 0;
        while (i < it.size()) {
            if (!(it[i].kind == Item::Plain && is_symbol(t_[it[i].first], u"+"))) {
                ++i;
                continue;
            }
            std::vector<size_t> chain;
            bool text = is_text_operand(it, primary_start(it, i), i);
            size_t p = i;
            while (true) {
                chain.push_back(p);
                size_t e = primary_end(it, p);
                text = text || is_text_operand(it, p + 1, e);
                if (e < it.size() && it[e].kind == Item::Plain && is_symbol(t_[it[e].first], u"+")) {
                    p = e;
                    continue;
                }
                // Goes on behind the chain. The end of an operand lies past its "+", so the scan
                // advances each time.
                i = e;
                break;
            }
            if (text)
                for (size_t c : chain) join[c] = true;
        }
        return join;
    }

    // Translates one expression level: tokens outside parentheses, calls and groups inside.
    std::u16string level(size_t begin, size_t end) {
        const std::vector<Item> it = items(begin, end);
        // Worked out for the whole level beforehand, because a "+" may depend on an operand that
        // comes after it.
        const std::vector<bool> joins = text_joins(it);
        std::u16string out;
        // A TOP count waits here until the level ends, since SQLite takes LIMIT at the end of a
        // SELECT.
        std::u16string limit;
        size_t cursor = begin;  // blanks between items are copied as they are
        auto copy_blanks_until = [&](size_t token) {
            for (; cursor < token; ++cursor) {
                // A comment becomes one blank, so that the tokens on both sides of it do not run
                // together.
                if (is_blank(t_[cursor])) out += t_[cursor].kind == TokenKind::Comment ? u" " : t_[cursor].text;
            }
        };
        for (size_t k = 0; k < it.size(); ++k) {
            const Item& x = it[k];
            copy_blanks_until(x.first);
            // Has to move past the whole item: the tokens of a call or group are written by the
            // nested translation and must not be copied again.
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
                out += dialect_.native ? u"scope_identity()" : u"last_insert_rowid()";
            } else if (is_word(tok, u"current_timestamp")) {
                out += kNowExpression;
            } else if (is_word(tok, u"information_schema") && k + 2 < it.size() && it[k + 1].kind == Item::Plain &&
                       is_symbol(t_[it[k + 1].first], u".") && it[k + 2].kind == Item::Plain &&
                       is_name(t_[it[k + 2].first]) && lower_name(t_[it[k + 2].first]) == u"columns") {
                out += information_schema_columns();
                // Passes over "." and columns, while the loop's own ++k leaves the last of the
                // three items. The cursor has to follow, or the blanks would be copied from the
                // wrong token.
                k += 2;
                cursor = it[k].close + 1;
                const bool aliased = k + 1 < it.size() && it[k + 1].kind == Item::Plain &&
                                     (is_name(t_[it[k + 1].first]) && !is_clause_word(t_[it[k + 1].first]));
                const bool as = k + 1 < it.size() && it[k + 1].kind == Item::Plain && is_word(t_[it[k + 1].first], u"as");
                // The subquery stands where a name stood. Without an alias of its own it is called
                // columns, so that columns.table_name still resolves; in
                // "information_schema.columns c" the c stays and nothing is added.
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
                // The count has been taken over into limit, so its item is passed over: "select
                // top 5 a from t" becomes "select a from t LIMIT 5".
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
            // Blanks before the end of the level would otherwise stand between the query and its
            // LIMIT.
            while (!out.empty() && (out.back() == u' ' || out.back() == u'\r' || out.back() == u'\n' ||
                                    out.back() == u'\t'))
                out.pop_back();
            out += u" LIMIT " + limit;
        }
        return out;
    }

    // --- Date-time places: INSERT values, UPDATE assignments and comparisons by column type ---

    struct TableRef {
        std::u16string table, alias;
    };

    // Without a qualifier the tables are tried in the order they are named, and the first that
    // knows the column decides. A qualifier may be the alias or the table name, in either letter
    // case. An empty result means that the type is unknown, and the literal is then left unmarked.
    std::u16string column_type(const std::vector<TableRef>& tables, const std::u16string& qualifier,
                               const std::u16string& column) const {
        if (!dialect_.column_type) return {};
        for (const auto& ref : tables) {
            if (!qualifier.empty() && !automation::equals_ignore_case(qualifier, ref.alias) &&
                !automation::equals_ignore_case(qualifier, ref.table))
                continue;
            std::u16string type = dialect_.column_type(ref.table, column);
            if (!type.empty()) return type;
        }
        return {};
    }

    // Table names after FROM, JOIN, UPDATE and INTO (with their aliases), at any depth.
    std::vector<TableRef> tables(size_t begin, size_t end) const {
        std::vector<TableRef> out;
        for (size_t i = begin; i < end; ++i) {
            if (!is_any_word(t_[i], {u"from", u"join", u"update", u"into"})) continue;
            const bool list = is_word(t_[i], u"from");
            size_t j = i;
            while (true) {
                j = next_significant(j + 1, end);
                // After "from (" there is no name to take; the outer loop reaches the FROM inside
                // the subquery later.
                if (j >= end || !is_name(t_[j]) || is_clause_word(t_[j])) break;
                TableRef ref{name_of(t_[j]), {}};
                size_t k = next_significant(j + 1, end);
                // Keeps the last part of a dotted name, so "dbo.orders" is looked up as orders.
                while (k + 1 < end && is_symbol(t_[k], u".")) {  // dbo.table
                    j = next_significant(k + 1, end);
                    if (j >= end) break;
                    ref.table = name_of(t_[j]);
                    k = next_significant(j + 1, end);
                }
                if (k < end && is_word(t_[k], u"as")) k = next_significant(k + 1, end);
                if (k < end && is_name(t_[k]) && !is_clause_word(t_[k])) {
                    ref.alias = name_of(t_[k]);
                    k = next_significant(k + 1, end);
                }
                out.push_back(ref);
                // Only FROM can name several tables separated by commas. For the other words a
                // comma belongs to something else, and the list ends after one table.
                if (!(list && k < end && is_symbol(t_[k], u","))) break;
                j = k;
            }
        }
        return out;
    }

    void mark_if_datetime(const std::vector<TableRef>& refs, const std::u16string& qualifier,
                          const std::u16string& column, size_t literal) {
        // string_literal asks only whether the token's index is present, so literals in other
        // places are left out instead of being entered as false.
        if (is_datetime_type(column_type(refs, qualifier, column))) literal_types_[literal] = true;
    }

    void find_datetime_literals(size_t begin, size_t end) {
        // Without a way to look up column types, or without a table to look in, no literal can be
        // marked here.
        if (!dialect_.column_type) return;
        const std::vector<TableRef> refs = tables(begin, end);
        if (refs.empty()) return;
        size_t first = next_significant(begin, end);
        // INSERT INTO t (a, b) VALUES (x, y)[, (...)]
        if (first < end && is_word(t_[first], u"insert")) {
            // Stops at VALUES as well: an INSERT without a column list gives no names to match the
            // values with, and its literals stay unmarked.
            size_t open = first;
            while (open < end && !is_symbol(t_[open], u"(") && !is_word(t_[open], u"values")) ++open;
            if (open < end && is_symbol(t_[open], u"(")) {
                size_t close = matching_close(open, end);
                std::vector<std::u16string> columns;
                for (size_t i = open + 1; i < close; ++i) {
                    if (is_name(t_[i])) columns.push_back(name_of(t_[i]));
                }
                size_t v = next_significant(close + 1, end);
                if (v < end && is_word(t_[v], u"values")) {
                    // Runs through all the rows of values, each matched with the same column list.
                    for (size_t g = next_significant(v + 1, end); g < end && is_symbol(t_[g], u"(");) {
                        size_t gclose = matching_close(g, end);
                        Item row{Item::Group, g, g, gclose};
                        auto values = arguments(row);
                        // Values and columns are paired by position, up to the shorter of the two.
                        // The table is refs.front(), the one after INTO, as it is named first.
                        for (size_t k = 0; k < values.size() && k < columns.size(); ++k) {
                            if (auto s = lone_string(values[k].first, values[k].second))
                                mark_if_datetime({refs.front()}, {}, columns[k], *s);
                        }
                        g = next_significant(gclose + 1, end);
                        if (g < end && is_symbol(t_[g], u",")) g = next_significant(g + 1, end);
                    }
                }
            }
        }
        // name op 'text' and 'text' op name anywhere; covers SET col = 'text' of UPDATE too.
        for (size_t i = begin; i < end; ++i) {
            if (t_[i].kind != TokenKind::Symbol) continue;
            if (!(t_[i].text == u"=" || t_[i].text == u"<" || t_[i].text == u">" || t_[i].text == u"<=" ||
                  t_[i].text == u">=" || t_[i].text == u"<>" || t_[i].text == u"!="))
                continue;
            size_t r = next_significant(i + 1, end);
            // Walks back over blanks and comments to the operand on the left; an operator at the
            // very start of the statement has none.
            size_t l = i;
            while (l > begin && is_blank(t_[l - 1])) --l;
            if (l == begin) continue;
            --l;  // last token before the operator
            auto name_at = [&](size_t last, std::u16string& qualifier, std::u16string& column) {
                if (!is_name(t_[last])) return false;
                column = name_of(t_[last]);
                // A qualifier is taken only when the dot and the name before it directly adjoin
                // the column.
                if (last >= begin + 2 && is_symbol(t_[last - 1], u".") && is_name(t_[last - 2]))
                    qualifier = name_of(t_[last - 2]);
                return true;
            };
            std::u16string q, c;
            // In "o.created >= '2024-01-05'", l is created and name_at finds the qualifier o, so
            // the type is looked up for created in the table called o.
            if (r < end && t_[r].kind == TokenKind::String && name_at(l, q, c)) {
                mark_if_datetime(refs, q, c, r);
            } else if (t_[l].kind == TokenKind::String && r < end && is_name(t_[r])) {
                // With the literal on the left, r is the first part of the name. In "'2024-01-05'
                // < o.created" the column is the part after the dot, and t_[r] serves as the
                // qualifier.
                size_t last = r;
                size_t dot = next_significant(r + 1, end);
                if (dot < end && is_symbol(t_[dot], u".")) {
                    size_t n = next_significant(dot + 1, end);
                    if (n < end && is_name(t_[n])) last = n;
                }
                if (name_at(last, q, c)) mark_if_datetime(refs, last == r ? u"" : name_of(t_[r]), c, l);
            }
        }
    }
};

// Recognises settings such as SET NOCOUNT ON, which translate_batch leaves out. Both words have to
// match, so a SET followed by anything else is translated as a statement.
bool is_option_statement(const std::vector<Token>& t, size_t begin, size_t end) {
    size_t i = begin;
    while (i < end && is_blank(t[i])) ++i;
    if (i >= end || !is_word(t[i], u"set")) return false;
    ++i;
    while (i < end && is_blank(t[i])) ++i;
    return i < end && is_any_word(t[i], {u"nocount", u"ansi_nulls", u"quoted_identifier", u"xact_abort",
                                         u"ansi_warnings", u"arithabort", u"concat_null_yields_null",
                                         u"dateformat", u"language", u"ansi_padding", u"implicit_transactions"});
}

// Splits a batch at ";" and at statement keywords that begin a line, outside parentheses.
std::vector<std::pair<size_t, size_t>> split_statements(const std::vector<Token>& t) {
    std::vector<std::pair<size_t, size_t>> out;
    size_t start = 0;
    int depth = 0;
    bool at_line_start = true;
    const Token* head = nullptr;        // first word of the current statement
    const Token* previous = nullptr;    // last significant token
    bool head_clause_seen = false;      // UPDATE has had its SET; INSERT has had VALUES
    // The next statement starts at the token that ended this one, so a keyword that causes a split
    // becomes the first word of its own statement. After a ";" the caller moves start one further,
    // which leaves the ";" out of both.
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
            // A "--" comment runs to the end of its line, so what follows it begins a new one.
            if (tok.text.starts_with(u"--")) at_line_start = true;
            continue;
        }
        const bool line_start = at_line_start;
        at_line_start = false;
        if (is_symbol(tok, u"(")) ++depth;
        if (is_symbol(tok, u")")) --depth;
        if (depth == 0 && is_symbol(tok, u";")) {
            finish(i);
            start = i + 1;
            continue;
        }
        // Needs a statement under way: the first keyword of a batch has nothing to end. "select 1"
        // and "select 2" on two lines are split, while a SELECT on the line after UNION stays with
        // the query before it.
        if (depth == 0 && head && line_start &&
            is_any_word(tok, {u"select", u"insert", u"update", u"delete", u"set", u"create", u"drop", u"alter",
                              u"declare", u"exec", u"execute", u"with", u"begin", u"commit", u"rollback",
                              u"truncate", u"print"})) {
            // After an operator or a comma the statement cannot be complete. A ")" can end one, so
            // it does not hold back the split.
            bool continues = previous && (previous->kind == TokenKind::Symbol && !is_symbol(*previous, u")"));
            continues = continues || (previous && is_any_word(*previous, {u"union", u"all", u"except", u"intersect",
                                                                          u"as", u"then", u"else", u"and", u"or",
                                                                          u"in", u"exists", u"not"}));
            // The SELECT of "insert into t (a)" belongs to the INSERT even on a line of its own,
            // but only until VALUES or a SELECT has been seen. A query that begins with WITH keeps
            // its SELECT too.
            if (is_word(tok, u"select"))
                continues = continues || (is_word(*head, u"insert") && !head_clause_seen) || is_word(*head, u"with");
            // An UPDATE takes one SET. A second one at the start of a line, outside parentheses,
            // begins a new statement.
            if (is_word(tok, u"set")) continues = continues || (is_word(*head, u"update") && !head_clause_seen);
            if (!continues) finish(i);
        }
        // Comes after the split, so the keyword that ended the last statement is recorded as the
        // head of the next.
        if (!head) head = &tok;
        if (depth == 0 && head && ((is_word(*head, u"update") && is_word(tok, u"set")) ||
                                   (is_word(*head, u"insert") && (is_word(tok, u"values") || is_word(tok, u"select")))))
            head_clause_seen = true;
        previous = &tok;
    }
    // The last range is added even when it is empty, as after a final ";".
    out.emplace_back(start, t.size());
    return out;
}

}  // namespace

std::vector<std::u16string> translate_batch(std::u16string_view sql, const Dialect& dialect) {
    const std::vector<Token> tokens = tokenize(sql);
    Translator translator(tokens, dialect);
    std::vector<std::u16string> out;
    for (auto [begin, end] : split_statements(tokens)) {
        if (is_option_statement(tokens, begin, end)) continue;
        std::u16string statement = translator.statement(begin, end);
        // Ranges that hold nothing but blanks and comments come out empty and are dropped: "select
        // 1;" gives one statement although it is split into two ranges.
        if (!statement.empty()) out.push_back(std::move(statement));
    }
    return out;
}

}  // namespace db::tsql
