/*
 * Checks how batches in the SQL Server dialect are split and rewritten for SQLite, by comparing
 * the translator's output with exact expected statements. Most constructs are rows of one table,
 * run by a single parameterised test under a dialect that knows a small schema. The tests after it
 * cover what the table cannot: the dialect limited to built-in functions, statements stored in the
 * schema, the catalogue query whose middle is left open, and constructs that must be refused.
 * Nothing is executed; only the text that translate_batch returns is examined.
 */
#include "database/tsql/translator.h"

#include <gtest/gtest.h>

#include "automation/error.h"

using db::tsql::Dialect;
using db::tsql::translate_batch;

namespace {

// Taken from the library's constant, so the cases follow a change to it. It must be defined before
// kCases, which joins it into expected texts while the globals are being initialised.
const std::u16string kNow = std::u16string(db::tsql::kNowExpression);

// Declared types of a small schema, as the SQLite session reports them.
Dialect schema_dialect(bool native = true) {
    Dialect d;
    // With native on, the translator may call functions that the library adds to its own SQLite
    // sessions, such as scope_identity(). With it off, the output keeps to what SQLite has built
    // in, such as last_insert_rowid().
    d.native = native;
    // The translator asks here before it touches a literal or an isNull fallback. Names are
    // compared exactly, case included. Because valid_from is a datetime, '05/03/2004' becomes
    // '2004-03-05 00:00:00.000', while the same text for job_title, a varchar, stays as written.
    d.column_type = [](std::u16string_view table, std::u16string_view column) -> std::u16string {
        if ((table == u"contact" || table == u"FormValidator") &&
            (column == u"valid_from" || column == u"valid_to" || column == u"InsertedDateTime"))
            return u"datetime";
        // Has to come before the next line, which calls the remaining contact columns varchar.
        // This answer is what turns isNull(c.type, '') into ifnull(c.type, 0).
        if (table == u"contact" && column == u"type") return u"int";
        if (table == u"contact") return u"varchar";
        return {};
    };
    return d;
}

struct Case {
    const char* name;
    std::u16string sql;
    // The statements in order, without their separators. An empty list means that the batch leaves
    // nothing to run, as for one holding only a comment.
    std::vector<std::u16string> expected;
};
// gtest prints a failing case by its name.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Translation : public ::testing::TestWithParam<Case> {};

TEST_P(Translation, GivesSqliteStatements) {
    // Uses the native dialect, the default of schema_dialect. The whole vector is compared, so a
    // batch split in the wrong place fails as surely as a wrong rewrite.
    EXPECT_EQ(translate_batch(GetParam().sql, schema_dialect()), GetParam().expected) << GetParam().name;
}

const Case kCases[] = {
    {"getdate_any_case", u"SELECT getDate(), GETDATE ( )", {u"SELECT " + kNow + u", " + kNow}},
    {"isnull", u"SELECT isNull(a, '') FROM t", {u"SELECT ifnull(a, '') FROM t"}},
    {"now_beside_literal_holding_keywords",
     u"INSERT INTO t (a, b) VALUES ('GETDATE() + isNull(x) -- it''s', GETDATE())",
     {u"INSERT INTO t (a, b) VALUES ('GETDATE() + isNull(x) -- it''s', " + kNow + u")"}},
    {"now_without_parentheses_is_a_name", u"SELECT getdate FROM t", {u"SELECT getdate FROM t"}},
    {"isnull_postfix_operator_kept", u"SELECT a FROM t WHERE a ISNULL", {u"SELECT a FROM t WHERE a ISNULL"}},
    {"identity_batch",
     u"SET NOCOUNT ON\r\nINSERT INTO t (a) VALUES ('x')\r\nSELECT SCOPE_IDENTITY() as IDENT",
     {u"INSERT INTO t (a) VALUES ('x')", u"SELECT scope_identity() as IDENT"}},
    {"semicolons", u"DELETE FROM a; DELETE FROM b;", {u"DELETE FROM a", u"DELETE FROM b"}},
    {"update_set_on_next_line_is_one_statement",
     u"UPDATE t\r\nSET a = 1\r\nWHERE b = 2",
     {u"UPDATE t\r\nSET a = 1\r\nWHERE b = 2"}},
    {"insert_select_on_next_line_is_one_statement",
     u"INSERT INTO t (a)\nSELECT b FROM u\nSELECT 1",
     {u"INSERT INTO t (a)\nSELECT b FROM u", u"SELECT 1"}},
    {"insert_values_on_next_line",
     u"SET NOCOUNT ON\r\nINSERT INTO t (a, b)\r\nVALUES ('x', 'y')\r\nSELECT SCOPE_IDENTITY() as IDENT",
     {u"INSERT INTO t (a, b)\r\nVALUES ('x', 'y')", u"SELECT scope_identity() as IDENT"}},
    {"select_from_on_next_lines",
     u"SELECT a, b\r\nFROM t\r\nWHERE c = 'd'\r\nSELECT 2",
     {u"SELECT a, b\r\nFROM t\r\nWHERE c = 'd'", u"SELECT 2"}},
    {"union_on_next_line", u"SELECT 1\nUNION\nSELECT 2", {u"SELECT 1\nUNION\nSELECT 2"}},
    {"subquery_on_its_own_line",
     u"SELECT a FROM t WHERE b IN (\nSELECT c FROM u)",
     {u"SELECT a FROM t WHERE b IN (\nSELECT c FROM u)"}},
    {"datediff_days",
     u"DELETE FROM FormValidator WHERE DATEDIFF(d,GETDATE(),InsertedDateTime) <= -2 ",
     {u"DELETE FROM FormValidator WHERE CAST(julianday(date(InsertedDateTime)) - julianday(date(" + kNow +
      u")) AS INTEGER) <= -2"}},
    {"convert_106",
     u"SELECT convert(varchar, ip.start_date, 106) AS s FROM ip",
     {u"SELECT (strftime('%d ', ip.start_date) || substr('JanFebMarAprMayJunJulAugSepOctNovDec', "
      u"CAST(strftime('%m', ip.start_date) AS INTEGER) * 3 - 2, 3) || strftime(' %Y', ip.start_date)) AS s FROM ip"}},
    {"plus_chain_with_literal_joins_texts",
     u"SELECT isNull(std_code,'') + '|' + isNull(number,'') + '|' +  isNull(extension,'') FROM telephone",
     {u"SELECT ifnull(std_code, '') || '|' || ifnull(number, '') || '|' ||  ifnull(extension, '') FROM telephone"}},
    {"plus_chain_with_columns_joins_when_any_operand_is_text",
     u"SELECT a.x + b.y + ' ' FROM a, b",
     {u"SELECT a.x || b.y || ' ' FROM a, b"}},
    {"plus_after_numeric_isnull_or_convert_adds",
     u"SELECT isNull(n, 0) + 1, isNull(m, -1) + n, convert(int, s) + 1 FROM t",
     {u"SELECT ifnull(n, 0) + 1, ifnull(m, -1) + n, CAST(s AS INTEGER) + 1 FROM t"}},
    {"plus_after_text_group_or_text_convert_joins",
     u"SELECT (a + ' ') + b, convert(varchar, n) + c FROM t",
     {u"SELECT (a || ' ') || b, CAST(n AS TEXT) || c FROM t"}},
    {"plus_between_numbers_stays", u"SELECT a + 1, b + c FROM t", {u"SELECT a + 1, b + c FROM t"}},
    {"literals_never_altered",
     u"SELECT 'getdate() isNull(a,b) -- ; SELECT O''Brien' + x FROM t -- getdate()\nWHERE n = 'a + b'",
     {u"SELECT 'getdate() isNull(a,b) -- ; SELECT O''Brien' || x FROM t  \nWHERE n = 'a + b'"}},
    {"literal_with_keyword_at_line_start",
     u"INSERT INTO t (a) VALUES ('x\nSELECT y')",
     {u"INSERT INTO t (a) VALUES ('x\nSELECT y')"}},
    {"brackets_and_unicode_prefix",
     u"SELECT [select], [a b] FROM [t] WHERE n = N'Zoë'",
     {u"SELECT [select], [a b] FROM [t] WHERE n = 'Zoë'"}},
    {"top_becomes_limit", u"SELECT TOP 1 a FROM t ORDER BY a", {u"SELECT a FROM t ORDER BY a LIMIT 1"}},
    {"top_in_subquery", u"SELECT (SELECT TOP 1 b FROM u) FROM t", {u"SELECT (SELECT b FROM u LIMIT 1) FROM t"}},
    {"len", u"SELECT LEN(a) FROM t", {u"SELECT length(rtrim(a)) FROM t"}},
    {"at_at_identity", u"SELECT @@IDENTITY", {u"SELECT scope_identity()"}},
    {"datetime_literal_in_insert",
     u"INSERT INTO contact (job_title, valid_from, valid_to) VALUES ('05/03/2004', '05/03/2004', GetDate())",
     {u"INSERT INTO contact (job_title, valid_from, valid_to) VALUES ('05/03/2004', '2004-03-05 00:00:00.000', " +
      kNow + u")"}},
    {"datetime_literal_in_update_and_comparison",
     u"UPDATE contact SET valid_to = '5 Mar 2004' WHERE valid_from < '2004-03-01' AND job_title = '01/01/2001'",
     {u"UPDATE contact SET valid_to = '2004-03-05 00:00:00.000' WHERE valid_from < '2004-03-01 00:00:00.000' AND "
      u"job_title = '01/01/2001'"}},
    {"datetime_literal_by_alias",
     u"SELECT 1 FROM contact c WHERE c.valid_to >= '31/12/2020 10:30'",
     {u"SELECT 1 FROM contact c WHERE c.valid_to >= '2020-12-31 10:30:00.000'"}},
    {"datetime_literal_iso_t_form_and_any_fraction_keep_milliseconds",
     u"UPDATE contact SET valid_to = '2024-01-15T09:30:00.12' WHERE valid_from = '2024-01-15 09:30:00.1234'",
     {u"UPDATE contact SET valid_to = '2024-01-15 09:30:00.120' WHERE valid_from = '2024-01-15 09:30:00.123'"}},
    // SQL Server converts the fallback to the column's type: an empty text is 0 for a number.
    {"isnull_number_column_with_blank_text_is_zero",
     u"SELECT isNull(c.type, '') AS type FROM contact c",
     {u"SELECT ifnull(c.type, 0) AS type FROM contact c"}},
    {"isnull_text_column_keeps_its_fallback",
     u"SELECT isNull(job_title, '') FROM contact",
     {u"SELECT ifnull(job_title, '') FROM contact"}},
    {"comment_only_statement_dropped", u"-- nothing\r\n", {}},
};

// These run under the suite name Constructs/Translation, so the plain tests below can use the name
// Translation without clashing. A case name must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Constructs, Translation, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Translation, OdbcDialectUsesBuiltInFunctionsOnly) {
    EXPECT_EQ(translate_batch(u"SELECT SCOPE_IDENTITY()", schema_dialect(false)),
              std::vector<std::u16string>{u"SELECT last_insert_rowid()"});
    const std::u16string builtin_now(db::tsql::kBuiltinNowExpression);
    // CURRENT_TIMESTAMP is rewritten just like GETDATE(), so both give the same expression.
    EXPECT_EQ(translate_batch(u"SELECT GETDATE(), CURRENT_TIMESTAMP", schema_dialect(false)),
              std::vector<std::u16string>{u"SELECT " + builtin_now + u", " + builtin_now});
}

// What the schema keeps (a view, a column's default) is read by every connection to the file, also
// by those without this library's functions: there the current time is SQLite's own expression.
TEST(Translation, SchemaStatementsUseTheBuiltInClock) {
    const std::u16string builtin_now(db::tsql::kBuiltinNowExpression);
    // The clock is chosen for each statement, not for the batch: the view gets the built-in
    // expression and the SELECT after it still gets the native one. The extra parentheses around
    // the vector keep the preprocessor from reading the comma between its elements as one between
    // macro arguments.
    EXPECT_EQ(translate_batch(u"CREATE VIEW v AS SELECT GETDATE() AS d; SELECT GETDATE()", schema_dialect()),
              (std::vector<std::u16string>{u"CREATE VIEW v AS SELECT " + builtin_now + u" AS d", u"SELECT " + kNow}));
}

TEST(Translation, InformationSchemaColumnsBecomesACatalogueQuery) {
    auto out = translate_batch(u"SELECT data_type FROM information_schema.columns WHERE table_name = 'x'", {});
    // Stops the test here on a wrong count, since out[0] is read next and would not exist in an
    // empty result.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(out[0].starts_with(u"SELECT data_type FROM (SELECT m.name"))
        << std::string(out[0].begin(), out[0].end());
    // Only the two ends are compared, so the catalogue query between them can change freely. The
    // subquery is given the alias columns, and the original WHERE follows it unchanged.
    EXPECT_TRUE(out[0].ends_with(u") AS columns WHERE table_name = 'x'"));
}

TEST(Translation, UnsupportedConstructsFailClearly) {
    // Each of these is close to a supported form: DATEDIFF with another unit, convert with another
    // style, TOP with a row count. They must throw rather than yield SQL that means something
    // else.
    for (const char16_t* sql : {u"SELECT DATEDIFF(week, a, b) FROM t", u"SELECT convert(varchar, a, 999) FROM t",
                                u"SELECT TOP 10 PERCENT a FROM t"}) {
        try {
            translate_batch(sql, {});
            // Reached only when the translation returned normally; without it, a construct
            // accepted by mistake would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const automation::Error& e) {
            // The three refusals share one number, so a caller cannot tell the constructs apart by
            // it.
            EXPECT_EQ(e.number(), -2147217900);
        }
    }
}

}  // namespace
