// The SQL Server dialect in PostgreSQL's form, construct by construct.
#include <gtest/gtest.h>

#include "database/tsql/translator.h"

using db::tsql::Dialect;
using db::tsql::translate_batch;

namespace {

Dialect postgresql_dialect() {
    Dialect d;
    // Selects PostgreSQL output; the rest of the dialect tells the translator about the schema.
    d.target = db::tsql::Target::Postgresql;
    // The declared type decides how a literal is rewritten: flag is a bit, so 1 becomes true; type
    // is an int, so a blank isNull fallback becomes 0; job_title is a varchar, so the fallback 0
    // becomes '0'. The named columns must be tested before the line that calls the other contact
    // columns varchar. An unknown table gives an empty type.
    d.column_type = [](std::u16string_view table, std::u16string_view column) -> std::u16string {
        if (table == u"contact" && (column == u"valid_from" || column == u"valid_to")) return u"datetime";
        if (table == u"contact" && column == u"type") return u"int";
        if (table == u"contact" && column == u"flag") return u"bit";
        if (table == u"contact") return u"varchar";
        return {};
    };
    // Names the key column that an INSERT followed by SCOPE_IDENTITY() returns through RETURNING.
    // Tables other than contact give an empty name.
    d.identity_column = [](std::u16string_view table) -> std::u16string {
        return table == u"contact" ? u"contact_ref" : u"";
    };
    return d;
}

struct Case {
    const char* name;
    std::u16string sql;
    // One entry for each statement the batch is split into, in order.
    std::vector<std::u16string> expected;
};
// GoogleTest finds this overload by argument lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class PostgresqlTranslation : public ::testing::TestWithParam<Case> {};

TEST_P(PostgresqlTranslation, GivesPostgresqlStatements) {
    EXPECT_EQ(translate_batch(GetParam().sql, postgresql_dialect()), GetParam().expected) << GetParam().name;
}

// Must stay above kCases, whose entries are built from it: globals of one file are initialised in
// the order they are written.
const std::u16string kNow = u"CAST(statement_timestamp() AS timestamp(3))";

// Expected texts are compared exactly, blanks included. In the identity case three statements
// become one: SET NOCOUNT disappears and the SELECT turns into a RETURNING clause on the INSERT.
// Its alias is quoted as "IDENT" because PostgreSQL folds unquoted names to lower case, which is
// also why Address gains quotes while plain does not.
const Case kCases[] = {
    {"getdate", u"SELECT getDate()", {u"SELECT " + kNow}},
    {"insert_then_scope_identity_returns_the_key",
     u"SET NOCOUNT ON\r\nINSERT INTO contact (job_title) VALUES ('x')\r\nSELECT SCOPE_IDENTITY() as IDENT",
     {u"INSERT INTO contact (job_title) VALUES ('x') RETURNING \"contact_ref\" AS \"IDENT\""}},
    {"scope_identity_without_insert", u"SELECT SCOPE_IDENTITY()", {u"SELECT lastval()"}},
    {"isnull_number_column_blank_text_is_zero",
     u"SELECT isNull(c.type, '') FROM contact c",
     {u"SELECT coalesce(c.type, 0) FROM contact c"}},
    {"isnull_text_column_number_becomes_text",
     u"SELECT isNull(job_title, 0) FROM contact",
     {u"SELECT coalesce(job_title, '0') FROM contact"}},
    {"text_join", u"SELECT 'a' + job_title FROM contact", {u"SELECT 'a' || job_title FROM contact"}},
    {"markers_numbered", u"SELECT a FROM t WHERE a = ? AND b = ?", {u"SELECT a FROM t WHERE a = $1 AND b = $2"}},
    {"mixed_case_result_names_quoted",
     u"SELECT a AS Address, b AS plain, [Größe €] FROM t",
     {u"SELECT a AS \"Address\", b AS plain, \"größe €\" FROM t"}},
    {"table_alias_left_as_written", u"SELECT C.job_title FROM contact AS C", {u"SELECT C.job_title FROM contact AS C"}},
    {"like_case_insensitive_under_a_deterministic_collation",
     u"SELECT 1 FROM contact WHERE job_title NOT LIKE ? ESCAPE '\\' AND job_title LIKE 'FAX%'",
     {u"SELECT 1 FROM contact WHERE job_title NOT ILIKE $1 COLLATE \"und-x-icu\" ESCAPE '\\' AND job_title ILIKE "
      u"'FAX%' COLLATE \"und-x-icu\""}},
    {"datediff_days",
     u"SELECT DATEDIFF(d, valid_from, GETDATE()) FROM contact",
     {u"SELECT (CAST(CAST(" + kNow +
      u" AS timestamp) AS date) - CAST(CAST(valid_from AS timestamp) AS date)) FROM "
      u"contact"}},
    {"convert_106",
     u"SELECT convert(varchar, valid_from, 106) FROM contact",
     {u"SELECT to_char(CAST(valid_from AS timestamp), 'DD Mon YYYY') FROM contact"}},
    {"top_becomes_limit", u"SELECT TOP 1 a FROM t", {u"SELECT a FROM t LIMIT 1"}},
    {"bit_literal_becomes_boolean",
     u"UPDATE contact SET flag = 1 WHERE flag = 0",
     {u"UPDATE contact SET flag = true WHERE flag = false"}},
    {"char_function_and_char_type",
     u"SELECT char(13) + CAST(a AS char(1)) FROM t",
     {u"SELECT chr(13) || CAST(a AS char(1)) FROM t"}},
    {"charindex_without_case",
     u"SELECT charindex('x', job_title) FROM contact",
     {u"SELECT strpos(lower(job_title) COLLATE \"und-x-icu\", lower('x')) FROM contact"}},
    {"batch_without_semicolons", u"DELETE FROM a\r\nDELETE FROM b", {u"DELETE FROM a", u"DELETE FROM b"}},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Constructs, PostgresqlTranslation, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
