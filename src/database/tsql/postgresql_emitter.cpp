// The PostgreSQL emitter: the SQL Server functions the components call in PostgreSQL's form, "?"
// markers as $1, $2, ..., bracketed names and mixed-case result names in double quotes (PostgreSQL
// folds unquoted names to lower case), and LIKE made case-insensitive under a deterministic
// collation (PostgreSQL 15 refuses LIKE under the case-insensitive one the text columns use).
#include "database/tsql/postgresql_emitter.h"

#include "automation/strings.h"
#include "database/column_types.h"

namespace db::tsql {

namespace {

// The current time of the statement, not of the transaction, at the precision of the columns.
constexpr std::u16string_view kNow = u"CAST(statement_timestamp() AS timestamp(3))";
// A deterministic collation, for the operations PostgreSQL refuses under a nondeterministic one.
constexpr std::u16string_view kSearchCollation = u" COLLATE \"und-x-icu\"";

// Wraps a name as a PostgreSQL quoted identifier. A quote inside the name is doubled so that it
// doesn't end the identifier early: a"b becomes "a""b".
std::u16string double_quoted(std::u16string_view name) {
    return u"\"" + automation::Replace(name, u"\"", u"\"\"") + u"\"";
}

// Looks for ASCII capitals only. A result name without one reads the same after PostgreSQL folds
// it, so plain_token leaves it unquoted.
bool has_upper_case(std::u16string_view s) {
    for (char16_t c : s)
        if (c >= u'A' && c <= u'Z') return true;
    return false;
}

// The comparison is exact, so the name must already be in lower case and without a length.
bool is_whole_number_type(std::u16string_view t) {
    return t == u"int" || t == u"integer" || t == u"smallint" || t == u"tinyint" || t == u"bigint" || t == u"bit";
}

// SQL Server's catalogue view over PostgreSQL's, with SQL Server's type names; names compare
// without regard to case, as they do on SQL Server.
constexpr std::u16string_view kColumnsView =
    u"(SELECT CAST(c.table_name AS varchar) COLLATE case_insensitive AS table_name, "
    u"CAST(c.column_name AS varchar) COLLATE case_insensitive AS column_name, "
    u"CAST(CASE c.data_type WHEN 'integer' THEN 'int' WHEN 'character varying' THEN 'varchar' "
    u"WHEN 'character' THEN 'char' WHEN 'timestamp without time zone' THEN 'datetime' WHEN 'boolean' THEN 'bit' "
    u"WHEN 'numeric' THEN 'decimal' WHEN 'double precision' THEN 'float' WHEN 'text' THEN 'text' "
    u"ELSE c.data_type END AS varchar) COLLATE case_insensitive AS data_type, "
    u"CAST(c.ordinal_position AS integer) AS ordinal_position, CAST(c.is_nullable AS varchar) AS is_nullable, "
    u"CAST(c.column_default AS varchar) AS column_default, CAST('dbo' AS varchar) AS table_schema, "
    u"CAST(c.character_maximum_length AS integer) AS character_maximum_length "
    u"FROM information_schema.columns c WHERE c.table_schema = current_schema())";

}  // namespace

// Expects a lower-case name without its length; the caller adds any length back. An empty result
// means there is no counterpart, and callers treat it differently: convert refuses the statement,
// while cast hands the call to plain_call.
std::u16string postgresql_type(std::u16string_view t) {
    if (t == u"int" || t == u"integer") return u"integer";
    // PostgreSQL has no one-byte integer, so tinyint takes the next wider type.
    if (t == u"smallint" || t == u"tinyint") return u"smallint";
    if (t == u"bigint") return u"bigint";
    if (t == u"bit") return u"boolean";
    if (t == u"float") return u"double precision";
    if (t == u"real") return u"real";
    // Numeric without a precision keeps the digits it is given, so the money types need no scale
    // here.
    if (t == u"decimal" || t == u"numeric" || t == u"money" || t == u"smallmoney") return u"numeric";
    if (t == u"varchar" || t == u"nvarchar") return u"varchar";
    if (t == u"char" || t == u"nchar") return u"char";
    if (t == u"text" || t == u"ntext") return u"text";
    // A plain date keeps its own type. The other date-time types share millisecond precision,
    // which matches kNow and the result of dateadd.
    if (is_datetime_type(t)) return t == u"date" ? u"date" : u"timestamp(3)";
    return {};
}

// Resets the state that belongs to one statement, before its tokens are written. Marker numbers
// restart at $1 for each statement, and bit_literals_ holds token indexes that mean nothing
// outside this range.
void PostgresqlEmitter::starting_statement(size_t begin, size_t end) {
    markers_ = 0;
    bit_literals_ = bit_literals(t_, begin, end, dialect_);
}

std::u16string_view PostgresqlEmitter::now_expression() const {
    return kNow;
}

std::u16string_view PostgresqlEmitter::after_like_operand() const {
    return kSearchCollation;
}

std::u16string PostgresqlEmitter::information_schema_columns() const {
    return std::u16string(kColumnsView);
}

// Drops the N of a national string, so N'abc' is written 'abc'; the token must not be empty. The
// date-time flag is ignored, because PostgreSQL reads the text as a date itself when the context
// calls for a timestamp.
std::u16string PostgresqlEmitter::string_literal(size_t i, bool) const {
    std::u16string_view text = t_[i].text;
    if (text.front() != u'\'') text.remove_prefix(1);
    return std::u16string(text);
}

// Handles the tokens that PostgreSQL spells differently; nullopt tells the caller that the token
// needs no special form here. The alias flag marks a result name, whose capitals must survive,
// whereas a quoted schema name is lowered to match the folded name in the catalogue.
std::optional<std::u16string> PostgresqlEmitter::plain_token(size_t i, bool alias) {
    const Token& tok = t_[i];
    // SQL Server's bit takes 1 and 0; PostgreSQL's boolean takes true and false.
    if (tok.kind == TokenKind::Number && bit_literals_.count(i)) {
        // The choice between true and false needs the number's value, which a shape doesn't have,
        // so a shape with such a literal is refused instead of fixing one answer for every batch
        // that shares it.
        if (dialect_.literals_are_stand_ins) unsupported(u"a number for a bit column, as a shape");
        // A number made up only of zeros and points is false, such as 0 or 0.0. Any other digit
        // makes it true: 10 stops the search at its 1.
        return tok.text.find_first_not_of(u"0.") == std::u16string_view::npos ? u"false" : u"true";
    }
    // The number follows the order in which markers are written, and each call uses one up.
    // Translating the same "?" twice would therefore give it two numbers; text that is needed
    // twice must be translated once and copied.
    if (is_symbol(tok, u"?")) return u"$" + automation::decimal(int64_t(++markers_));
    // The tables and columns of the schema are unquoted, so folded to lower case; a result name
    // keeps its letters as SQL Server gives them.
    if (tok.kind == TokenKind::QuotedName) return double_quoted(alias ? name_of(tok) : automation::LCase(name_of(tok)));
    // An unquoted alias such as Total becomes "Total"; total is left as it is.
    if (alias && tok.kind == TokenKind::Word && has_upper_case(tok.text)) return double_quoted(tok.text);
    return std::nullopt;
}

// Decides from the previous non-blank token whether char(n) is a type or a function. After AS or a
// column name it is a type, as in code char(10). After a symbol or one of the listed keywords an
// expression starts, so THEN char(13) is the function.
bool PostgresqlEmitter::is_type_place(size_t name) const {
    size_t i = name;
    while (i > 0 && is_blank(t_[i - 1])) --i;
    // With nothing before it, the call can't be following a column name or AS.
    if (i == 0) return false;
    const Token& before = t_[i - 1];
    if (is_word(before, u"as")) return true;
    // These keywords would otherwise pass for a column name, and the char(13) after them would be
    // left as a type instead of becoming chr(13).
    return is_name(before) && !is_clause_word(before) &&
           !is_any_word(before, {u"then", u"else", u"when", u"return", u"by", u"distinct", u"not", u"in", u"like",
                                 u"is", u"case", u"between", u"all", u"top"});
}

// The cast gives a bare string or a parameter a definite type, without which extract and
// date_trunc can't choose between their date and time forms. A plain date becomes midnight of that
// day.
std::u16string PostgresqlEmitter::timestamp_argument(const std::pair<size_t, size_t>& arg) {
    return u"CAST(" + range(arg.first, arg.second) + u" AS timestamp)";
}

// Picks the translation by lower-cased function name; a name with no branch goes to plain_call. In
// each branch the arity check must come before arg(k), which indexes args without a bounds test.
std::u16string PostgresqlEmitter::call_text(const Item& c) {
    const std::u16string name = lower_name(t_[c.first]);
    auto args = arguments(c);
    auto arg = [&](size_t k) { return range(args[k].first, args[k].second); };
    auto arity = [&](size_t n) { require_arguments(name, args, n); };
    if (name == u"getdate" || name == u"sysdatetime") {
        arity(0);
        return std::u16string(kNow);
    }
    if (name == u"isnull") {
        arity(2);
        // PostgreSQL's coalesce needs arguments of compatible types, so the fallback is first
        // offered in the type of the first argument. When fallback_in_type gives nothing, the
        // second argument is translated unchanged.
        const std::u16string first_type = columns_->type_of(args[0].first, args[0].second);
        const auto fallback = fallback_in_type(first_type, args[1].first, args[1].second);
        return u"coalesce(" + arg(0) + u", " + (fallback ? *fallback : arg(1)) + u")";
    }
    if (name == u"scope_identity") {
        arity(0);
        return std::u16string(identity_call());
    }
    if (name == u"len") {
        arity(1);
        // LEN doesn't count trailing blanks, hence the rtrim: 'ab  ' gives 2. The cast to text
        // lets a number be measured too.
        return u"length(rtrim(CAST(" + arg(0) + u" AS text)))";
    }
    if (name == u"datalength") {
        arity(1);
        return u"octet_length(" + arg(0) + u")";
    }
    if (name == u"substring") {
        arity(3);
        return u"substr(" + arg(0) + u", " + arg(1) + u", " + arg(2) + u")";
    }
    // The arguments change places: CHARINDEX takes the sought text first, strpos takes it second.
    // Both count from 1 and give 0 when nothing is found.
    if (name == u"charindex") {
        arity(2);
        // Without regard to case, as under SQL Server's default collation.
        return u"strpos(lower(" + arg(1) + u")" + std::u16string(kSearchCollation) + u", lower(" + arg(0) + u"))";
    }
    if (name == u"year" || name == u"month" || name == u"day") {
        arity(1);
        // Extract doesn't return an integer, so the cast restores the type that SQL Server's
        // functions have.
        return u"CAST(extract(" + name + u" from " + timestamp_argument(args[0]) + u") AS integer)";
    }
    // char(n) is the character of a code; char(n) after a column name or AS is the type.
    if (name == u"char" && !is_type_place(c.first)) {
        arity(1);
        return u"chr(" + arg(0) + u")";
    }
    if (name == u"newid") {
        arity(0);
        // SQL Server shows these identifiers in capitals, PostgreSQL in lower case.
        return u"upper(CAST(gen_random_uuid() AS varchar))";
    }
    if (name == u"datediff") return datediff(args);
    if (name == u"dateadd") return dateadd(args);
    if (name == u"convert") return convert(args);
    if (name == u"cast") return cast(c, args);
    return plain_call(c, args);
}

// Counts the unit boundaries crossed, as SQL Server does, not the whole units elapsed. Both dates
// are translated once, the earlier argument first, and the text is reused, so a "?" that appears
// twice in the result keeps one number.
std::u16string PostgresqlEmitter::datediff(const Arguments& args) {
    if (args.size() != 3) unsupported(u"DATEDIFF without three arguments");
    // The date part is a bare keyword, so it is read from its token and not translated as an
    // expression. If the argument is blank, part stays empty and ends in the refusal below.
    const size_t p = next_significant(args[0].first, args[0].second);
    const std::u16string part = p < args[0].second ? lower_name(t_[p]) : u"";
    const std::u16string a = timestamp_argument(args[1]);
    const std::u16string b = timestamp_argument(args[2]);
    auto field = [](const char16_t* f, const std::u16string& x) {
        return u"extract(" + std::u16string(f) + u" from " + x + u")";
    };
    // Cuts both times to the start of the unit, then divides the seconds between them by the
    // unit's length. For hours, 10:59 to 11:01 becomes 10:00 to 11:00, which is 3600 / 3600 = 1.
    auto span = [&](const char16_t* unit, const char16_t* seconds) {
        return u"CAST(extract(epoch from date_trunc('" + std::u16string(unit) + u"', " + b + u") - date_trunc('" +
               unit + u"', " + a + u")) / " + seconds + u" AS integer)";
    };
    // Subtracting two PostgreSQL dates already gives an integer, so this form needs no outer cast.
    if (part == u"d" || part == u"dd" || part == u"day")
        return u"(CAST(" + b + u" AS date) - CAST(" + a + u" AS date))";
    // From 2023-11-30 to 2024-02-01 this gives (2024 - 2023) * 12 + 2 - 11 = 3; the days play no
    // part.
    if (part == u"m" || part == u"mm" || part == u"month")
        return u"CAST((" + field(u"year", b) + u" - " + field(u"year", a) + u") * 12 + " + field(u"month", b) + u" - " +
               field(u"month", a) + u" AS integer)";
    if (part == u"yy" || part == u"yyyy" || part == u"year")
        return u"CAST(" + field(u"year", b) + u" - " + field(u"year", a) + u" AS integer)";
    if (part == u"hh" || part == u"hour") return span(u"hour", u"3600");
    if (part == u"mi" || part == u"n" || part == u"minute") return span(u"minute", u"60");
    if (part == u"ss" || part == u"s" || part == u"second") return span(u"second", u"1");
    unsupported(u"DATEDIFF with the date part \"" + part + u"\"");
}

// Maps the date part to an interval unit; a part that matches none leaves unit empty and is
// refused. Month steps stop at the end of a shorter month: one month after 2024-01-31 is
// 2024-02-29.
std::u16string PostgresqlEmitter::dateadd(const Arguments& args) {
    if (args.size() != 3) unsupported(u"DATEADD without three arguments");
    const size_t p = next_significant(args[0].first, args[0].second);
    const std::u16string part = p < args[0].second ? lower_name(t_[p]) : u"";
    std::u16string unit;
    if (part == u"d" || part == u"dd" || part == u"day") unit = u"day";
    if (part == u"m" || part == u"mm" || part == u"month") unit = u"month";
    if (part == u"yy" || part == u"yyyy" || part == u"year") unit = u"year";
    if (part == u"hh" || part == u"hour") unit = u"hour";
    if (part == u"mi" || part == u"n" || part == u"minute") unit = u"minute";
    if (part == u"ss" || part == u"s" || part == u"second") unit = u"second";
    if (unit.empty()) unsupported(u"DATEADD with the date part \"" + part + u"\"");
    // The amount multiplies a one-unit interval because an expression or parameter can't stand
    // inside the quoted interval text. Its parentheses keep an amount such as a - b whole.
    return u"CAST(" + timestamp_argument(args[2]) + u" + (" + range(args[1].first, args[1].second) +
           u") * interval '1 " + unit + u"' AS timestamp(3))";
}

std::u16string PostgresqlEmitter::convert(const Arguments& args) {
    if (args.size() < 2 || args.size() > 3) unsupported(u"CONVERT without two or three arguments");
    const std::u16string type = convert_type(args);
    const std::u16string style = convert_style(args);
    if (is_text_type(type)) {
        if (style.empty()) return u"CAST(" + range(args[1].first, args[1].second) + u" AS varchar)";
        const std::u16string x = timestamp_argument(args[1]);
        // For 5 March 2024 at 14:07:09, style 106 gives 05 Mar 2024 and style 112 gives 20240305.
        // Mon without the TM prefix is English whatever the server's locale.
        auto fmt = [&](const char16_t* f) { return u"to_char(" + x + u", '" + std::u16string(f) + u"')"; };
        if (style == u"106") return fmt(u"DD Mon YYYY");
        if (style == u"103") return fmt(u"DD/MM/YYYY");
        if (style == u"108") return fmt(u"HH24:MI:SS");
        if (style == u"112") return fmt(u"YYYYMMDD");
        if (style == u"120") return fmt(u"YYYY-MM-DD HH24:MI:SS");
        if (style == u"121") return fmt(u"YYYY-MM-DD HH24:MI:SS.MS");
        unsupported(u"CONVERT with style " + style);
    }
    if (is_whole_number_type(type)) return u"CAST(" + range(args[1].first, args[1].second) + u" AS integer)";
    const std::u16string target = postgresql_type(type);
    if (target.empty()) unsupported(u"CONVERT to " + type);
    return u"CAST(" + range(args[1].first, args[1].second) + u" AS " + target + u")";
}

// CAST(x AS type) with SQL Server's type names.
std::u16string PostgresqlEmitter::cast(const Item& c, const Arguments& args) {
    if (args.size() != 1) return plain_call(c, args);
    // Starts at the end of the argument to mean that no AS was found. Only an AS outside inner
    // parentheses counts, so in CAST(CAST(x AS int) AS varchar(10)) the inner one, at depth 1, is
    // passed over.
    size_t as = args[0].second;
    int depth = 0;
    for (size_t i = args[0].first; i < args[0].second; ++i) {
        if (is_symbol(t_[i], u"(")) ++depth;
        if (is_symbol(t_[i], u")")) --depth;
        if (depth == 0 && is_word(t_[i], u"as")) as = i;
    }
    const size_t type_at = next_significant(as + 1, args[0].second);
    if (as >= args[0].second || type_at >= args[0].second) return plain_call(c, args);
    const std::u16string type = lower_name(t_[type_at]);
    std::u16string target = postgresql_type(type);
    if (target.empty()) return plain_call(c, args);
    // A length or precision stays with the types that take one.
    std::u16string rest;
    // Collects what follows the type name, such as (18, 2), so decimal(18, 2) becomes numeric(18,
    // 2). It is dropped for other types: double precision takes no length, and timestamp(3)
    // already carries its precision.
    for (size_t i = type_at + 1; i < args[0].second; ++i) rest += t_[i].text;
    if (!is_text_type(type) && type != u"decimal" && type != u"numeric") rest.clear();
    return u"CAST(" + range(args[0].first, as) + u" AS " + target + automation::Trim(rest) + u")";
}

// Matches the two statements token by token and gives up with nullopt at the first departure from
// the expected form. RETURNING reads the key from the inserted row itself, where lastval() gives
// the session's latest sequence value.
std::optional<std::u16string> insert_returning(const std::vector<Token>& t, std::pair<size_t, size_t> insert,
                                               std::pair<size_t, size_t> select, const Dialect& dialect) {
    if (!dialect.identity_column) return std::nullopt;
    std::vector<size_t> s;
    // Working on the indexes of non-blank tokens lets the fixed positions below hold however the
    // statement is spaced.
    for (size_t i = select.first; i < select.second; ++i)
        if (!is_blank(t[i])) s.push_back(i);
    // SELECT SCOPE_IDENTITY() [[AS] alias] or SELECT @@IDENTITY [[AS] alias]
    if (s.size() < 2 || !is_word(t[s[0]], u"select")) return std::nullopt;
    size_t k = 1;
    if (is_word(t[s[k]], u"scope_identity")) {
        if (s.size() < 4 || !is_symbol(t[s[2]], u"(") || !is_symbol(t[s[3]], u")")) return std::nullopt;
        k = 4;
    } else if (is_word(t[s[k]], u"@@identity")) {
        k = 2;
    } else {
        return std::nullopt;
    }
    if (k < s.size() && is_word(t[s[k]], u"as")) ++k;
    std::u16string alias;
    // An alias must be the last token. SELECT SCOPE_IDENTITY() + 1 stops here, since + is not a
    // name.
    if (k < s.size()) {
        if (!is_name(t[s[k]]) || k + 1 != s.size()) return std::nullopt;
        alias = name_of(t[s[k]]);
    }
    // INSERT [INTO] [schema.]table
    std::vector<size_t> w;
    // Five tokens are enough for the longest form read here: INSERT INTO schema . table.
    for (size_t i = insert.first; i < insert.second && w.size() < 5; ++i)
        if (!is_blank(t[i])) w.push_back(i);
    if (w.size() < 2 || !is_word(t[w[0]], u"insert")) return std::nullopt;
    size_t n = is_word(t[w[1]], u"into") ? 2 : 1;
    if (n >= w.size() || !is_name(t[w[n]])) return std::nullopt;
    // Moves n from the schema to the table: for INSERT INTO dbo.orders it goes from 2 to 4.
    if (n + 2 < w.size() && is_symbol(t[w[n + 1]], u".") && is_name(t[w[n + 2]])) n += 2;
    const std::u16string column = dialect.identity_column(name_of(t[w[n]]));
    if (column.empty()) return std::nullopt;
    // The leading space lets the clause be appended directly to the INSERT. The quotes keep the
    // letters of the alias, as in RETURNING "id" AS "NewId".
    std::u16string out = u" RETURNING " + double_quoted(column);
    if (!alias.empty()) out += u" AS " + double_quoted(alias);
    return out;
}

}  // namespace db::tsql
