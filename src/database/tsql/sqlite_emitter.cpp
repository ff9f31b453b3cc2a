// The SQLite emitter: the SQL Server functions the components call in SQLite's form (any other
// function keeps its name and has its arguments translated), the current time as local text, and
// date literals in date-time places in the stored form.
#include "database/tsql/sqlite_emitter.h"

#include "automation/strings.h"
#include "database/column_types.h"
#include "database/datetime_text.h"
#include "database/quoted_text.h"

namespace db::tsql {

namespace {

// The information_schema.columns view, from the declared types of every table.
std::u16string columns_view() {
    // SQLite keeps a column's type as it was declared, so the length is cut off at the bracket: in
    // varchar(50) the bracket is at 8 and the first 7 characters remain. Column numbers start at 0
    // in SQLite and at 1 in SQL Server, hence cid + 1.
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

// Records the kind of statement from its first significant token, before anything is written. The
// bounds test comes first because in a blank statement t_[first] would lie outside its range.
void SqliteEmitter::starting_statement(size_t begin, size_t end) {
    const size_t first = next_significant(begin, end);
    row_statement_ = first < end && begins_row_statement(t_[first]);
}

std::u16string SqliteEmitter::information_schema_columns() const {
    return columns_view();
}

// Drops the N of a national string, then rewrites a date to the stored form where a date-time is
// expected. SQLite compares dates as plain text, so a literal in another form would sort and match
// wrongly. Text that doesn't read as a date is kept as written.
std::u16string SqliteEmitter::string_literal(size_t i, bool datetime_place) const {
    std::u16string_view text = t_[i].text;
    if (text.front() != u'\'') text.remove_prefix(1);
    if (datetime_place || literal_types_.count(i)) {
        if (auto content = literal_content(text)) {
            if (auto stored = normalise_datetime_text(*content)) return u"'" + *stored + u"'";
        }
    }
    return std::u16string(text);
}

// Picks the translation by lower-cased name. The arity check has to precede arg(k), which indexes
// args without a bounds test; the optional flag of arg marks a date-time place for the literals
// inside it.
std::u16string SqliteEmitter::call_text(const Item& c) {
    const std::u16string name = lower_name(t_[c.first]);
    auto args = arguments(c);
    auto arg = [&](size_t k, bool datetime_place = false) {
        return range(args[k].first, args[k].second, datetime_place);
    };
    auto arity = [&](size_t n) { require_arguments(name, args, n); };
    if (name == u"getdate" || name == u"sysdatetime") {
        arity(0);
        return std::u16string(now_expression());
    }
    if (name == u"isnull") {
        arity(2);
        const std::u16string first_type = columns_->type_of(args[0].first, args[0].second);
        // Only a number column's fallback is converted: SQLite keeps whatever type each value has.
        const auto fallback =
            is_text_type(first_type) ? std::nullopt : fallback_in_type(first_type, args[1].first, args[1].second);
        return u"ifnull(" + arg(0) + u", " + (fallback ? *fallback : arg(1)) + u")";
    }
    if (name == u"scope_identity") {
        arity(0);
        return std::u16string(identity_call());
    }
    if (name == u"len") {
        arity(1);
        // LEN leaves out trailing blanks, so 'ab  ' must give 2.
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
        // The arguments change places, since instr takes the searched text first: CHARINDEX('b',
        // 'abc') becomes instr('abc', 'b'), which is 2. Both give 0 when nothing is found.
        return u"instr(" + arg(1) + u", " + arg(0) + u")";
    }
    if (name == u"datediff") return datediff(args);
    if (name == u"convert") return convert(args);
    // Any other function keeps its name and spacing; its arguments are translated.
    return plain_call(c, args);
}

// Counts unit boundaries crossed, like SQL Server, not elapsed units. Both dates are translated as
// date-time places, so their literals arrive in a form that SQLite's date functions can read.
std::u16string SqliteEmitter::datediff(const Arguments& args) {
    if (args.size() != 3) unsupported(u"DATEDIFF without three arguments");
    size_t p = next_significant(args[0].first, args[0].second);
    const std::u16string part = p < args[0].second ? lower_name(t_[p]) : u"";
    const std::u16string a = range(args[1].first, args[1].second, true);
    const std::u16string b = range(args[2].first, args[2].second, true);
    // The output of strftime is text such as '02'; the cast makes it the number 2 for the
    // arithmetic.
    auto integer = [](const std::u16string& fmt, const std::u16string& x) {
        return u"CAST(strftime('" + fmt + u"', " + x + u") AS INTEGER)";
    };
    // The format cuts both times to the start of the unit, and the difference in days is
    // multiplied by the units in a day. From 10:59 to 11:01 in hours is 1/24 * 24 = 1. Julian days
    // are floating point, so round must come before the cast, which would cut 0.9999 down to 0.
    auto span = [&](const std::u16string& fmt, const std::u16string& per_day) {
        return u"CAST(round((julianday(strftime('" + fmt + u"', " + b + u")) - julianday(strftime('" + fmt + u"', " +
               a + u"))) * " + per_day + u") AS INTEGER)";
    };
    // Taking date() first drops the time of day, so 23:59 to 00:01 the next day counts as 1.
    if (part == u"d" || part == u"dd" || part == u"day")
        return u"CAST(julianday(date(" + b + u")) - julianday(date(" + a + u")) AS INTEGER)";
    // 2023-11-30 to 2024-02-01 gives 1 * 12 + 2 - 11 = 3.
    if (part == u"m" || part == u"mm" || part == u"month")
        return u"((" + integer(u"%Y", b) + u" - " + integer(u"%Y", a) + u") * 12 + " + integer(u"%m", b) + u" - " +
               integer(u"%m", a) + u")";
    if (part == u"yy" || part == u"yyyy" || part == u"year")
        return u"(" + integer(u"%Y", b) + u" - " + integer(u"%Y", a) + u")";
    if (part == u"hh" || part == u"hour") return span(u"%Y-%m-%d %H:00:00", u"24");
    if (part == u"mi" || part == u"n" || part == u"minute") return span(u"%Y-%m-%d %H:%M:00", u"1440");
    if (part == u"ss" || part == u"s" || part == u"second") return span(u"%Y-%m-%d %H:%M:%S", u"86400");
    unsupported(u"DATEDIFF with the date part \"" + part + u"\"");
}

std::u16string SqliteEmitter::convert(const Arguments& args) {
    if (args.size() < 2 || args.size() > 3) unsupported(u"CONVERT without two or three arguments");
    const std::u16string type = convert_type(args);
    const std::u16string style = convert_style(args);
    if (is_text_type(type)) {
        // Only a style makes the value a date to be formatted. Without one the text is converted
        // as it stands, and a literal that happens to look like a date isn't rewritten.
        const std::u16string x = range(args[1].first, args[1].second, !style.empty());
        auto fmt = [&](const std::u16string& f) { return u"strftime('" + f + u"', " + x + u")"; };
        if (style.empty()) return u"CAST(" + x + u" AS TEXT)";
        // Older strftime has no month abbreviation, so the name is cut from a string with three
        // letters a month. March starts at 3 * 3 - 2 = 7, which gives Mar.
        if (style == u"106")
            return u"(" + fmt(u"%d ") + u" || substr('JanFebMarAprMayJunJulAugSepOctNovDec', " + u"CAST(" + fmt(u"%m") +
                   u" AS INTEGER) * 3 - 2, 3) || " + fmt(u" %Y") + u")";
        if (style == u"103") return fmt(u"%d/%m/%Y");
        if (style == u"108") return fmt(u"%H:%M:%S");
        if (style == u"112") return fmt(u"%Y%m%d");
        if (style == u"120") return fmt(u"%Y-%m-%d %H:%M:%S");
        // In SQLite %f is seconds with their milliseconds, such as 09.123, so no %S comes before
        // it.
        if (style == u"121") return fmt(u"%Y-%m-%d %H:%M:%f");
        unsupported(u"CONVERT with style " + style);
    }
    if (type == u"int" || type == u"smallint" || type == u"tinyint" || type == u"bigint" || type == u"bit")
        return u"CAST(" + range(args[1].first, args[1].second) + u" AS INTEGER)";
    if (type == u"float" || type == u"real" || type == u"decimal" || type == u"numeric" || type == u"money")
        return u"CAST(" + range(args[1].first, args[1].second) + u" AS REAL)";
    // There is no cast here because SQLite has no date type: CAST('2024-03-05' AS datetime) would
    // make it a number and keep only 2024. The value stays text, with literals in the stored form.
    if (is_datetime_type(type)) return range(args[1].first, args[1].second, true);
    unsupported(u"CONVERT to " + type);
}

}  // namespace db::tsql
