// The database contract, run against each back end on a fresh database built from the schema.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "database/database.h"
#include "support/test_database.h"

using automation::Variant;
using test_support::TestDatabase;

namespace {

enum class Backend { Sqlite, Odbc };
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Backend;
// without it a failing parameter would print as raw bytes.
void PrintTo(Backend b, std::ostream* os) {
    *os << (b == Backend::Sqlite ? "Sqlite" : "Odbc");
}

// GoogleTest builds a new fixture for each test and each back end, so db_ starts fresh every time
// and rows never carry over. Tests may therefore count on an empty typed table and on its first
// key being 1.
class Contract : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        cs_ = GetParam() == Backend::Sqlite ? db_.connection_string() : db_.odbc_connection_string();
        // One column for each declared type under test. k numbers the rows itself, which the
        // identity checks read back, and t compares without case.
        db_.exec(
            u"CREATE TABLE typed (i int, s smallint, b bit, r real, d datetime, "
            u"t varchar(20) COLLATE NOCASE, k INTEGER PRIMARY KEY AUTOINCREMENT)");
    }
    // Each call makes a separate connection. What one connection has not committed is not visible
    // to the next, so helpers built on this see committed data only.
    db::Connection open() { return db::Connection::Open(cs_); }
    // The first field of the first row through the back end under test.
    Variant first(const std::u16string& sql) {
        db::Connection c = open();
        db::Recordset rs = c.Execute(sql);
        // An EXPECT and not an ASSERT, because ASSERT macros return without a value and cannot
        // stand in a function that returns one. An empty Variant then goes back, so the caller's
        // comparison fails too instead of reading past the end.
        EXPECT_FALSE(rs.EOF()) << std::string(sql.begin(), sql.end());
        return rs.EOF() ? Variant() : rs.Field(0);
    }
    // Zero stands for success, so callers compare with 0 instead of expecting an exception. Any
    // exception other than automation::Error passes through and fails the test.
    int32_t error_number(const std::u16string& sql) {
        try {
            open().Execute(sql);
        } catch (const automation::Error& e) {
            return e.number();
        }
        return 0;
    }

    TestDatabase db_;
    std::u16string cs_;
};

TEST_P(Contract, ValuesComeBackByDeclaredType) {
    auto c = open();
    // 70000 is beyond 16 bits and so needs the int column. The date is read day first: 5 March,
    // not 3 May.
    c.Execute(u"INSERT INTO typed (i, s, b, r, d, t) VALUES (70000, 12, 1, 2.5, '05/03/2004 10:30', 'Zoë')");
    db::Recordset rs = c.Execute(u"SELECT i, s, b, r, d, t, NULL AS n, count(*) AS c FROM typed");
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs.Field(0), Variant(int32_t{70000}));
    EXPECT_EQ(rs.Field(1), Variant(int16_t{12}));
    EXPECT_EQ(rs.Field(2), Variant(true));
    EXPECT_EQ(rs.Field(3), Variant(2.5));
    ASSERT_EQ(rs.Field(4).type(), automation::VarType::Date);
    // A date serial is a floating-point count of days, so it is compared with a tolerance; 1e-9 of
    // a day is under a tenth of a millisecond.
    EXPECT_NEAR(rs.Field(4).as_date().serial, automation::make_date({2004, 3, 5, 10, 30, 0}).serial, 1e-9);
    EXPECT_EQ(rs.Field(u"T"), Variant(u"Zoë"));
    EXPECT_TRUE(rs.Field(u"n").is_null());
    EXPECT_EQ(rs.Field(u"c"), Variant(int32_t{1}));
    EXPECT_EQ(rs.FieldCount(), 8);
    EXPECT_EQ(rs.FieldName(5), u"t");
    // The default cursor does not know its number of rows and says so with -1; only a client
    // cursor counts them.
    EXPECT_EQ(rs.RecordCount(), -1);
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF());
}

// Rows are read into the same row one after another: each value is its own row's, whatever the
// one before held (longer text, no value, a number, text beyond ASCII). Through ODBC an
// expression's numbers come back as text, so the mixed column is compared on SQLite only.
TEST_P(Contract, EachRowReadsItsOwnValues) {
    auto c = open();
    // The statements of a batch are separated by line breaks, without semicolons. The keys are
    // given outright so that ORDER BY k lines the rows up with the vectors below.
    c.Execute(
        u"INSERT INTO typed (k, t) VALUES (1, 'a longer text first')\r\nINSERT INTO typed (k, t) VALUES (2, 'short')"
        u"\r\nINSERT INTO typed (k, t) VALUES (3, NULL)\r\nINSERT INTO typed (k, t) VALUES (4, 'Zoë')"
        u"\r\nINSERT INTO typed (k, t) VALUES (5, '')\r\nINSERT INTO typed (k, t) VALUES (6, 'x')");
    const std::vector<Variant> texts{Variant(u"a longer text first"),
                                     Variant(u"short"),
                                     Variant::null(),
                                     Variant(u"Zoë"),
                                     Variant(u""),
                                     Variant(u"x")};
    // The CASE expression gives the key for rows 2 and 5 and the text for the others, so the type
    // of this column changes from row to row.
    const std::vector<Variant> mixed{Variant(u"a longer text first"),
                                     Variant(int32_t{2}),
                                     Variant::null(),
                                     Variant(u"Zoë"),
                                     Variant(int32_t{5}),
                                     Variant(u"x")};
    db::Recordset rs = c.Execute(u"SELECT t, CASE WHEN k IN (2, 5) THEN k ELSE t END AS m FROM typed ORDER BY k");
    for (size_t row = 0; row < texts.size(); ++row, rs.MoveNext()) {
        // An ASSERT, since a result that ends early would make the field reads below throw instead
        // of reporting the row.
        ASSERT_FALSE(rs.EOF()) << row;
        EXPECT_EQ(rs.Field(0), texts[row]) << row;
        if (GetParam() == Backend::Sqlite) {
            EXPECT_EQ(rs.Field(1), mixed[row]) << row;
        }
    }
    EXPECT_TRUE(rs.EOF());
}

// Text beyond ASCII reads back whole, however many of its characters take more than one byte
// in the file, and across the pieces a long text is read in.
TEST_P(Contract, TextBeyondAsciiReadsBackWhole) {
    std::u16string long_text;
    // Eight characters, three of them two bytes long in UTF-8, repeated 700 times: 5600 characters
    // but 7700 bytes, so a length taken in the wrong unit would cut the text. SQLite does not
    // enforce the 20 of varchar(20).
    for (int i = 0; i < 700; ++i) long_text += u"Zoë Ærø ";
    for (const std::u16string& text : {std::u16string(u"Zoë Ærø"), std::u16string(u"€€€"), long_text}) {
        db::Connection c = open();
        c.Execute(u"DELETE FROM typed");
        c.Execute(u"INSERT INTO typed (k, t) VALUES (1, '" + text + u"')");
        EXPECT_EQ(first(u"SELECT t FROM typed"), Variant(text)) << text.size();
        // As a bound value, written and matched, and as a column's name.
        const std::vector<Variant> value{Variant(text)};
        c.Execute(u"UPDATE typed SET t = ? WHERE k = 1", value);
        // The row is found only if the bound text is encoded the same way when it is written and
        // when it is compared.
        EXPECT_FALSE(c.Execute(u"SELECT k FROM typed WHERE t = ?", value).EOF()) << text.size();
    }
    db::Connection c = open();
    db::Recordset named = c.Execute(u"SELECT k AS [Größe €] FROM typed");
    EXPECT_EQ(named.FieldName(0), u"Größe €");
    // And in the driver's messages.
    try {
        c.Execute(u"SELECT k FROM missing_tablé");
        ADD_FAILURE() << "no error";
    } catch (const automation::Error& e) {
        EXPECT_NE(e.description().find(u"missing_tablé"), std::u16string::npos) << automation::to_utf8(e.description());
    }
}

TEST_P(Contract, DatesAreStoredInOneFormSoTheyCompare) {
    auto c = open();
    c.Execute(u"INSERT INTO typed (i, d) VALUES (1, '5 Mar 2004')");
    c.Execute(u"INSERT INTO typed (i, d) VALUES (2, '2004-03-06')");
    c.Execute(u"INSERT INTO typed (i, d) VALUES (3, getdate())");
    // Both sides must be brought to one stored form for this to find the row. Compared as typed,
    // '5 Mar 2004' would sort after '06/03/2004', because 5 comes after 0.
    EXPECT_EQ(first(u"SELECT d FROM typed WHERE i = 1 AND d < '06/03/2004'").type(), automation::VarType::Date);
    // Style 106 is day, short month name and year, with the day padded to two digits.
    EXPECT_EQ(first(u"SELECT convert(varchar, d, 106) FROM typed WHERE i = 1"), Variant(u"05 Mar 2004"));
    EXPECT_EQ(first(u"SELECT DATEDIFF(d, a.d, b.d) FROM typed a, typed b WHERE a.i = 1 AND b.i = 2"),
              Variant(int32_t{1}));
    const double now = automation::Now().serial;
    // 1440 minutes make a day, so the clock may differ by two minutes.
    EXPECT_NEAR(first(u"SELECT d FROM typed WHERE i = 3").as_date().serial, now, 2.0 / 1440);
    // The limit is -2 and not -1 so that the row dated now stays out even if midnight passes
    // between the insert and this query. The two rows from 2004 are far below it.
    EXPECT_EQ(first(u"SELECT count(*) FROM typed WHERE DATEDIFF(d, GETDATE(), d) <= -2"), Variant(int32_t{2}));
}

TEST_P(Contract, DayDifferenceCountsMidnightsCrossed) {
    auto c = open();
    c.Execute(
        u"INSERT INTO typed (i, d) VALUES (1, '2004-03-05 00:01')\r\nINSERT INTO typed (i, d) VALUES (2, "
        u"'2004-03-05 23:59')\r\nINSERT INTO typed (i, d) VALUES (3, '2004-03-06 00:01')");
    // Rows 1 and 2 are almost 24 hours apart on one day and give 0; rows 2 and 3 are two minutes
    // apart across midnight and give 1. The reversed pair gives -1, so the sign follows the order
    // of the arguments.
    const struct { int from, to, days; } cases[] = {{1, 2, 0}, {2, 3, 1}, {1, 3, 1}, {3, 2, -1}};
    for (const auto& k : cases) {
        EXPECT_EQ(first(u"SELECT DATEDIFF(d, a.d, b.d) FROM typed a, typed b WHERE a.i = " +
                        automation::decimal(k.from) + u" AND b.i = " + automation::decimal(k.to)),
                  Variant(int32_t{k.days}))
            << k.from << " to " << k.to;
    }
}

// The server's clock reads in its own time zone, not in UTC.
TEST_P(Contract, GetdateIsLocalTime) {
    // Changes the time zone of the whole process for this test. The destructor puts it back even
    // when the test leaves early, so later tests see the zone they started with. The optional
    // keeps "was not set" apart from "was set to nothing".
    struct ZoneAhead {
        std::optional<std::string> saved;
        ZoneAhead() {
            // Copied into a string because the pointer from getenv may no longer be valid once
            // setenv has run.
            if (const char* tz = std::getenv("TZ")) saved = tz;
            // POSIX zone strings count westwards, so a zone ahead of UTC has a minus sign.
            setenv("TZ", "TST-5:30", 1);  // five and a half hours ahead of UTC
            // The C library reads TZ again here; without this call the new zone might not be taken
            // up.
            tzset();
        }
        ~ZoneAhead() {
            if (saved)
                setenv("TZ", saved->c_str(), 1);
            else
                unsetenv("TZ");
            tzset();
        }
    } zone;
    // CDate accepts a date as well as its text form, which an expression may come back as through
    // ODBC. A clock in UTC would be off by 5.5 / 24, about 0.23 of a day, far outside the two
    // minutes allowed below.
    const double read = automation::CDate(first(u"SELECT getdate()")).serial;
    EXPECT_NEAR(read, automation::Now().serial, 2.0 / 1440);
}

TEST_P(Contract, ClientCursorCountsRows) {
    auto c = open();
    c.Execute(
        u"INSERT INTO typed (i) VALUES (1)\r\nINSERT INTO typed (i) VALUES (2)\r\nINSERT INTO typed (i) VALUES (3)");
    db::Recordset rs = c.Execute(u"SELECT i FROM typed ORDER BY i", db::CursorLocation::Client);
    // The count is known before the first MoveNext, and asking for it must not use up the rows,
    // which the loop still adds up to 6.
    EXPECT_EQ(rs.RecordCount(), 3);
    int32_t sum = 0;
    for (; !rs.EOF(); rs.MoveNext()) sum += rs.Field(0).as_long();
    EXPECT_EQ(sum, 6);
}

TEST_P(Contract, BatchGivesFirstRowsAndRunsTheRest) {
    auto c = open();
    // The INSERT yields no rows, so the Recordset belongs to the SELECT after it. IDENT is the key
    // the table has just given to its first row.
    db::Recordset rs =
        c.Execute(u"SET NOCOUNT ON\r\nINSERT INTO typed (i, t) VALUES (5, 'a')\r\nSELECT SCOPE_IDENTITY() as IDENT");
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs.Field(u"IDENT"), Variant(int32_t{1}));
    // Here the rows come first and a write follows. The count of 2 below shows that the INSERT ran
    // although the caller only read the first row.
    rs = c.Execute(u"SELECT i FROM typed\r\nINSERT INTO typed (i) VALUES (6)");
    EXPECT_EQ(rs.Field(0), Variant(int32_t{5}));
    EXPECT_EQ(first(u"SELECT count(*) FROM typed"), Variant(int32_t{2}));
}

TEST_P(Contract, BoundValuesNeverBecomeQueryText) {
    auto c = open();
    // The doubled quote in the literal stores a single one, so row 2 holds exactly the text bound
    // in the next statement.
    c.Execute(u"INSERT INTO typed (i, t) VALUES (1, 'ab')\r\nINSERT INTO typed (i, t) VALUES (2, 'x'' OR 1=1 --')");
    const std::vector<Variant> values{Variant(int32_t{2}), Variant(u"x' OR 1=1 --")};
    db::Recordset rs = c.Execute(u"SELECT i, t FROM typed WHERE i = ? AND t = ?", values);
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs.Field(0), Variant(int32_t{2}));
    rs.MoveNext();
    EXPECT_TRUE(rs.EOF());
    // A quote in a text value is data: nothing matches, nothing else runs.
    const std::vector<Variant> injected{Variant(u"ab' OR 't' = 't")};
    // Pasted into the statement, this value would make the condition true for every row. As a
    // bound value it is compared whole, and no row holds it.
    EXPECT_TRUE(c.Execute(u"SELECT i FROM typed WHERE t = ?", injected).EOF());
    // Markers and values must agree in number.
    EXPECT_THROW(c.Execute(u"SELECT i FROM typed WHERE i = ? OR i = ?", std::span<const Variant>(values).first(1)),
                 automation::Error);
}

TEST_P(Contract, TextComparesWithoutCaseOrTrailingBlanks) {
    // Differs from the first query's literal both in case and in its two trailing blanks, and
    // still has to match. The second query shows that an accent counts: e is not é.
    open().Execute(u"INSERT INTO typed (i, t) VALUES (1, 'École  ')");
    EXPECT_EQ(first(u"SELECT count(*) FROM typed WHERE t = 'éCOLE'"), Variant(int32_t{1}));
    EXPECT_EQ(first(u"SELECT count(*) FROM typed WHERE t = 'ecole'"), Variant(int32_t{0}));
}

TEST_P(Contract, CatalogueGivesSqlServerTypeNames) {
    // The table name is given in capitals although it was created in lower case, so the catalogue
    // has to compare names without case.
    auto type = [&](const char16_t* column) {
        return first(
            u"SELECT data_type FROM information_schema.columns WHERE table_name = 'TYPED' AND column_name = '" +
            std::u16string(column) + u"'");
    };
    EXPECT_EQ(type(u"i"), Variant(u"int"));
    EXPECT_EQ(type(u"s"), Variant(u"smallint"));
    EXPECT_EQ(type(u"t"), Variant(u"varchar"));
    EXPECT_EQ(type(u"d"), Variant(u"datetime"));
    // Declared INTEGER because SQLite requires that word for a self-numbering key, yet reported
    // under the SQL Server name.
    EXPECT_EQ(type(u"k"), Variant(u"int"));
    // This table comes from the schema and not from the fixture, so the type names hold for it as
    // well.
    EXPECT_EQ(first(u"SELECT data_type FROM information_schema.columns WHERE table_name = 'individual' "
                    u"AND column_name = 'surname'"),
              Variant(u"varchar"));
}

TEST_P(Contract, ErrorsCarryTheProvidersNumberAndMessage) {
    try {
        open().Execute(u"SELECT nosuchcolumn FROM typed");
        FAIL() << "no error";
    } catch (const automation::Error& e) {
        // Only checked to be non-zero; the text is what must name the column at fault, whichever
        // back end reports it.
        EXPECT_NE(e.number(), 0);
        EXPECT_NE(e.description().find(u"nosuchcolumn"), std::u16string::npos);
    }
    // The second INSERT repeats key 1, so the batch fails part way through and the error must
    // still come out.
    EXPECT_NE(error_number(u"INSERT INTO typed (k) VALUES (1)\r\nINSERT INTO typed (k) VALUES (1)"), 0);
    db::Connection c = open();
    db::Recordset rs = c.Execute(u"SELECT i FROM typed");
    EXPECT_THROW(rs.Field(u"missing"), automation::Error);
    // The query has one column, so index 7 is past the end.
    EXPECT_THROW(rs.Field(7), automation::Error);
    EXPECT_THROW(db::Connection::Open(u""), automation::Error);
}

TEST_P(Contract, ProcedureWithParametersAndReturnValue) {
    // A procedure is a row of sys_procedure: its name, its parameter names, and a body whose
    // statements are separated by semicolons. The body spells its parameters in varying case on
    // purpose, and @Unset is never supplied, so it must arrive as Null.
    db_.exec(
        u"INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_test_add', '@Number, @Text, @Unset', "
        u"'INSERT INTO typed (i, t, r) VALUES (@Number, @text, @Unset); "
        u"SELECT i, t, r FROM typed WHERE i = @NUMBER; SELECT SCOPE_IDENTITY() AS RETURN_VALUE')");
    db::Connection c = open();
    db::Command command(c, u"usp_test_add");
    // Declared as the return value, so it takes no part in the procedure's parameters and is
    // filled from the RETURN_VALUE column after the run.
    command.Append(db::Command::CreateParameter(u"ReturnID", db::DataType::Integer, db::Direction::ReturnValue, 4));
    command.Append(
        db::Command::CreateParameter(u"Number", db::DataType::Integer, db::Direction::Input, 4, Variant(int32_t{42})));
    // Contains a quote, a semicolon and a comment mark. None of them may end the literal, split
    // the body or cut it short.
    command.Append(db::Command::CreateParameter(u"Text", db::DataType::VarChar, db::Direction::Input, 255,
                                                Variant(u"O'Neil; -- \"x\"")));
    db::Recordset rs = command.Execute();
    // The key of the row just inserted, which is 1 in a new table. The RETURN_VALUE select is
    // taken for this parameter, while the Recordset holds the rows of the select before it.
    EXPECT_EQ(command.Item(u"returnid").value, Variant(int32_t{1}));
    ASSERT_FALSE(rs.EOF());
    EXPECT_EQ(rs.Field(u"t"), Variant(u"O'Neil; -- \"x\""));
    EXPECT_TRUE(rs.Field(u"r").is_null());
    EXPECT_THROW(command.Item(u"nope"), automation::Error);
}

TEST_P(Contract, FailingProcedureLeavesNothingWritten) {
    // The first INSERT is given key 1 by the table, so the next one, which asks for key 1, fails
    // when a row has already been written. The count of 0 at the end shows that the procedure's
    // work was undone as a whole.
    db_.exec(
        u"INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_test_fail', '@N', "
        u"'INSERT INTO typed (i) VALUES (@N); INSERT INTO typed (k) VALUES (1); INSERT INTO typed (k) VALUES (1)')");
    db::Connection c = open();
    db::Command command(c, u"usp_test_fail");
    command.Append(
        db::Command::CreateParameter(u"N", db::DataType::Integer, db::Direction::Input, 4, Variant(int32_t{9})));
    EXPECT_THROW(command.Execute(), automation::Error);
    db::Command missing(c, u"usp_no_such_procedure");
    EXPECT_THROW(missing.Execute(), automation::Error);
    EXPECT_EQ(first(u"SELECT count(*) FROM typed"), Variant(int32_t{0}));
}

TEST_P(Contract, ProcedureWithoutReturnSelectReturnsZero) {
    // The only SELECT has no RETURN_VALUE column, so its rows go to the caller and the return
    // value falls back to 0.
    db_.exec(
        u"INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_test_rows', '@N', "
        u"'SELECT @N + 1 AS next')");
    db::Connection c = open();
    db::Command command(c, u"usp_test_rows");
    command.Append(db::Command::CreateParameter(u"R", db::DataType::Integer, db::Direction::ReturnValue, 4));
    command.Append(
        db::Command::CreateParameter(u"N", db::DataType::Integer, db::Direction::Input, 4, Variant(int32_t{1})));
    db::Recordset rs = command.Execute();
    // Converted before comparing, since an expression's number may come back as text through ODBC.
    EXPECT_EQ(automation::CLng(rs.Field(u"next")), 2);
    EXPECT_EQ(command.Item(u"R").value, Variant(int32_t{0}));
}

TEST_P(Contract, ClosingRollsBackAndClosesItsRecordsets) {
    db::Connection c = open();
    // The transaction is opened by a statement in the batch and never committed, so Close has to
    // find it and roll it back.
    c.Execute(u"BEGIN TRANSACTION\r\nINSERT INTO typed (i) VALUES (1)");
    // Two rows, so MoveNext would have a row to go to if the connection were still open. The error
    // below therefore comes from the closing and not from the end of the rows.
    db::Recordset rs = c.Execute(u"SELECT 1 UNION ALL SELECT 2");
    c.Close();
    EXPECT_FALSE(c.IsOpen());
    EXPECT_THROW(rs.MoveNext(), automation::Error);
    EXPECT_EQ(first(u"SELECT count(*) FROM typed"), Variant(int32_t{0}));
}

// Transactions of the contract: committed rows stay, rolled-back ones (a procedure's included) go,
// and a second BeginTrans on the same connection is refused.
TEST_P(Contract, TransactionsCommitAndRollBack) {
    db_.exec(
        u"INSERT INTO sys_procedure (name, parameters, body) VALUES ('usp_test_put', '@N', "
        u"'INSERT INTO typed (i) VALUES (@N)')");
    // Runs on the connection it is given, so its insert belongs to whatever transaction that
    // connection has open.
    auto put = [](db::Connection& c, int32_t n) {
        db::Command command(c, u"usp_test_put");
        command.Append(db::Command::CreateParameter(u"N", db::DataType::Integer, db::Direction::Input, 4, Variant(n)));
        command.Execute();
    };
    db::Connection c = open();
    c.BeginTrans();
    // The refusal must leave the first transaction untouched: the rows added next are still
    // committed by it.
    EXPECT_THROW(c.BeginTrans(), automation::Error);
    c.Execute(u"INSERT INTO typed (i) VALUES (1)");
    put(c, 2);
    c.CommitTrans();
    c.BeginTrans();
    c.Execute(u"INSERT INTO typed (i) VALUES (3)");
    put(c, 4);
    c.RollbackTrans();
    // The rollback ended the transaction, so there is nothing to commit, and saying so is an error
    // rather than a silent success.
    EXPECT_THROW(c.CommitTrans(), automation::Error);
    put(c, 5);  // back in autocommit
    c.Close();
    // Rows 1 and 2 were committed and 5 was written on its own; 3 and 4 went with the rollback.
    // The inner ORDER BY puts the values in order before they are joined.
    EXPECT_EQ(first(u"SELECT group_concat(i) FROM (SELECT i FROM typed ORDER BY i)"), Variant(u"1,2,5"));
}

// A batch that changes the schema in the middle goes on with its later statements, and the same
// text run again sees the new schema.
TEST_P(Contract, SchemaChangeInsideABatch) {
    const std::u16string batch =
        u"CREATE TABLE scratch (n int)\r\nINSERT INTO scratch (n) VALUES (7)\r\n"
        u"DROP TABLE scratch\r\nSELECT count(*) FROM typed";
    // The second round repeats the text on a new connection. Its CREATE TABLE succeeds only
    // because the DROP of the first round really ran.
    for (int round = 0; round < 2; ++round) {
        db::Connection c = open();
        db::Recordset rs = c.Execute(batch);
        ASSERT_FALSE(rs.EOF());
        // typed is empty, so its count is 0. It is also the first statement of the batch that
        // gives rows, and so the one returned.
        EXPECT_EQ(rs.Field(0), Variant(int32_t{0}));
    }
}

// A set-up script runs its last statement even without a ";"; one that ends in a comment runs too.
TEST_P(Contract, ScriptRunsItsLastStatementEvenWithoutASemicolon) {
    db::Connection c = open();
    // Unlike a batch given to Execute, a script separates its statements with semicolons. The last
    // INSERT has none and must still run.
    c.session().ExecuteScript(
        u"CREATE TABLE scripted (n int);\nINSERT INTO scripted VALUES (1);\n"
        u"INSERT INTO scripted VALUES (2)");
    c.session().ExecuteScript(u"INSERT INTO scripted VALUES (3);\n-- the end\n");
    // Two rows from the first script and one from the second, read through another connection, so
    // they were committed as well.
    EXPECT_EQ(first(u"SELECT count(*) FROM scripted"), Variant(int32_t{3}));
}

// A query that finds no rows still has its columns, as a result with rows does: a field read by
// name is "no current record", and only a name the query does not have is "item not found".
TEST_P(Contract, EmptyResultKeepsItsColumns) {
    db::Connection c = open();
    // No row has i = -1, so the bound query below finds nothing.
    const std::vector<Variant> none{Variant(int32_t{-1})};
    std::vector<db::Recordset> results;
    // The four results reach "no rows" by different routes: a plain query, a query after a write
    // in a batch, one with a bound value, and one with a client cursor. All stay open together on
    // one connection while they are checked.
    results.push_back(c.Execute(u"SELECT i, t FROM typed WHERE 1 = 0"));
    results.push_back(c.Execute(u"INSERT INTO typed (i) VALUES (1)\r\nSELECT i, t FROM typed WHERE i = 2"));
    results.push_back(c.Execute(u"SELECT i, t FROM typed WHERE i = ?", none));
    results.push_back(c.Execute(u"SELECT i, t FROM typed WHERE 1 = 0", db::CursorLocation::Client));
    for (size_t k = 0; k < results.size(); ++k) {
        db::Recordset& rs = results[k];
        EXPECT_TRUE(rs.EOF()) << k;
        ASSERT_EQ(rs.FieldCount(), 2) << k;
        EXPECT_EQ(rs.FieldName(1), u"t") << k;
        try {
            rs.Field(u"T");
            ADD_FAILURE() << k << ": no error";
        } catch (const automation::Error& e) {
            // 3021 tells the caller that the column exists but there is no row to read; 3265 below
            // tells it that the name itself is unknown. Mixing them up would hide a misspelt name
            // behind an empty result.
            EXPECT_EQ(e.number(), 3021) << k;
            EXPECT_EQ(e.description(),
                      u"Either BOF or EOF is True, or the current record has been deleted. Requested operation "
                      u"requires a current record.")
                << k;
        }
        try {
            rs.Field(u"missing");
            ADD_FAILURE() << k << ": no error";
        } catch (const automation::Error& e) {
            EXPECT_EQ(e.number(), 3265) << k;
        }
    }
}

// Both paths to a SQLite file make the same connection settings: a declared foreign key holds, and
// commits are synced alike.
TEST_P(Contract, EveryPathMakesTheSameConnectionSettings) {
    db::Connection c = open();
    c.session().ExecuteScript(
        u"CREATE TABLE parent (id INTEGER PRIMARY KEY);\n"
        u"CREATE TABLE child (id INTEGER PRIMARY KEY, parent_id int REFERENCES parent (id));");
    // error_number opens a connection of its own. SQLite enforces foreign keys only on connections
    // that switch this on, so the setting has to be made at every open and not just once for the
    // file.
    EXPECT_NE(error_number(u"INSERT INTO child (id, parent_id) VALUES (1, 42)"), 0);
    EXPECT_EQ(first(u"SELECT count(*) FROM child"), Variant(int32_t{0}));
    // This setting also belongs to the connection, not the file, so reading it through a new
    // connection checks what opening does. The journal mode, by contrast, is kept in the file once
    // it is WAL.
    EXPECT_EQ(automation::CLng(first(u"PRAGMA synchronous")), 1);  // NORMAL
    EXPECT_EQ(automation::CStr(first(u"PRAGMA journal_mode")), u"wal");
}

// Runs every test above once per back end. The lambda ends each test's name with the back end
// instead of an index; GoogleTest allows only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Backends, Contract, ::testing::Values(Backend::Sqlite, Backend::Odbc),
                         [](const auto& info) { return info.param == Backend::Sqlite ? "Sqlite" : "Odbc"; });

}  // namespace
