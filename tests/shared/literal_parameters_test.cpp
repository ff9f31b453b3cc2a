// Literals lifted into bound parameters give exactly what the statement written out gives: the
// same rows, values, types and column names, and the same rows stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "database/database.h"
#include "support/test_database.h"

using automation::Variant;

namespace {

constexpr const char16_t* kTable =
    u"CREATE TABLE typed (i int, s smallint, b bit, r real, d datetime, t varchar(20) COLLATE NOCASE, "
    u"k INTEGER PRIMARY KEY AUTOINCREMENT)";

const std::u16string kWritten = u";Parameterization=None";

// Everything a batch gives back, as text: names, then each value with its type.
std::u16string result_of(const std::u16string& connection_string, const std::u16string& sql) {
    std::u16string out;
    try {
        db::Connection c = db::Connection::Open(connection_string);
        db::Recordset rs = c.Execute(sql);
        for (int32_t f = 0; f < rs.FieldCount(); ++f) out += rs.FieldName(f) + u"|";
        for (; !rs.EOF(); rs.MoveNext()) {
            out += u"\n";
            for (int32_t f = 0; f < rs.FieldCount(); ++f) {
                const Variant& v = rs.Field(f);
                out += automation::VarTypeName(v.type()) + u":" + (v.is_null() ? u"" : automation::CStr(v)) + u"|";
            }
        }
    } catch (const automation::Error& e) {
        out += u"error " + automation::decimal(e.number());
    }
    return out;
}

std::u16string dump(const std::u16string& connection_string) {
    return result_of(connection_string,
                     u"SELECT k, typeof(i), i, typeof(s), s, typeof(b), b, typeof(r), r, typeof(d), d, typeof(t), t "
                     u"FROM typed ORDER BY k");
}

class LiteralParameters : public ::testing::Test {
protected:
    void SetUp() override {
        db_.exec(kTable);
        for (const char16_t* row :
             {u"(5, 1, 1, 2.5, '2004-03-05 10:30:00.000', 'Zoë')",
              u"(70000, 2, 0, 1e3, '2004-12-31 00:00:00.000', '5')",
              u"(9, 3, 1, -0.5, '2005-01-01 00:00:00.000', 'O''Brien')", u"(NULL, 4, 0, NULL, NULL, 'abc')",
              u"(-3, 5, 1, 0, '2004-03-01 23:59:59.000', '10% off')", u"(1, 6, 0, 7, NULL, NULL)"})
            db_.exec(u"INSERT INTO typed (i, s, b, r, d, t) VALUES " + std::u16string(row));
    }
    test_support::TestDatabase db_;
};

TEST_F(LiteralParameters, ReadsGiveWhatTheWrittenStatementGives) {
    const char16_t* cases[] = {
        // type affinity: a text against a number column and a number against a text column
        u"SELECT k FROM typed WHERE i = '5'",
        u"SELECT k FROM typed WHERE t = 5",
        u"SELECT k, i + '1', t || 1 FROM typed WHERE s >= '3' ORDER BY k",
        u"SELECT k FROM typed WHERE r = 2.5 OR r = 1000",
        // result columns named by their own text, and literal values of every kind
        u"SELECT 'lit', 5, -9223372036854775808, 9223372036854775808, 2.5, N'Zoë', '' FROM typed WHERE k = 1",
        u"SELECT * FROM (SELECT 'a', 1, k FROM typed WHERE k = 2) AS x",
        u"SELECT CAST(i AS varchar(3)) AS 'alias', CASE WHEN i = 5 THEN 'five' ELSE 'other' END FROM typed",
        u"SELECT (SELECT count(*) FROM typed WHERE i > 1) AS c",
        // date-time literals in the accepted forms, normalised in date-time places only
        u"SELECT k FROM typed WHERE d = '05/03/2004 10:30'",
        u"SELECT k FROM typed WHERE d > '2004-03-01' AND d < '31/12/2004' ORDER BY k",
        u"SELECT k FROM typed WHERE t = '05/03/2004'",
        u"SELECT DATEDIFF(d, '01/03/2004', d) AS days, convert(varchar, d, 106) FROM typed ORDER BY k",
        u"SELECT k FROM typed WHERE d BETWEEN '1 Mar 2004' AND '05 Mar 2004 23:00' ORDER BY k",
        // LIKE patterns, escapes, collation
        u"SELECT k FROM typed WHERE t LIKE 'zo%'",
        u"SELECT k FROM typed WHERE t LIKE '_oË'",
        u"SELECT k FROM typed WHERE t LIKE '10!%%' ESCAPE '!'",
        u"SELECT k FROM typed WHERE t = 'ABC   ' OR t = 'o''brien' ORDER BY k",
        // IN lists
        u"SELECT k FROM typed WHERE i IN (5, 70000, '9') ORDER BY k",
        u"SELECT k FROM typed WHERE t IN ('a', 'ABC', 'zoë') ORDER BY k",
        u"SELECT k FROM typed WHERE i NOT IN (1) ORDER BY k",
        // positions in ORDER BY and GROUP BY, TOP, LIMIT, text joins
        u"SELECT b, count(*) FROM typed GROUP BY 1 ORDER BY 2 DESC, 1",
        u"SELECT TOP 2 k FROM typed ORDER BY 1 DESC",
        u"SELECT k FROM typed ORDER BY k LIMIT 2 OFFSET 1",
        u"SELECT isNull(t, 'none') + ' x' AS j FROM typed ORDER BY k",
        u"SELECT k FROM typed WHERE 'x' + t = 'xabc'",
        // failures fail alike
        u"SELECT k FROM typed WHERE nosuch = 'x'",
    };
    for (const char16_t* sql : cases) {
        const std::u16string bound = result_of(db_.connection_string(), sql);
        EXPECT_EQ(bound, result_of(db_.connection_string() + kWritten, sql)) << automation::to_utf8(sql);
    }
    // Run again: the second run of each shape takes the cached statement, with other values.
    EXPECT_EQ(result_of(db_.connection_string(), u"SELECT k FROM typed WHERE i = '70000'"), u"k|\nLong:2|");
    EXPECT_EQ(result_of(db_.connection_string(), u"SELECT k FROM typed WHERE t LIKE 'o''b%'"), u"k|\nLong:3|");
}

TEST_F(LiteralParameters, WritesStoreWhatTheWrittenStatementStores) {
    const char16_t* batches[] = {
        u"INSERT INTO typed (i, s, b, r, d, t) VALUES ('7', 3, 1, 2.5, '05/03/2004', 'x')",
        u"INSERT INTO typed (i, s, b, r, d, t) VALUES (8, '4', 0, '1.5', '2004-03-05 10:30', 5)",
        u"INSERT INTO typed (i, t, d) VALUES (9, N'Zoë''s', '31/12/2004 23:59:59')",
        u"INSERT INTO typed (i, t, d) VALUES (10, '05/03/2004', 'not a date')",
        u"UPDATE typed SET t = 'y' + t WHERE i = 7",
        u"UPDATE typed SET d = '1 Jan 2005', r = r * 2 WHERE i = '8'",
        u"DELETE FROM typed WHERE t = 'nothing' OR i IN (-1, 70000)",
        u"SET NOCOUNT ON\r\nINSERT INTO typed (i, t) VALUES (11, 'O''Neil')\r\nSELECT SCOPE_IDENTITY() as IDENT",
        u"INSERT INTO typed (i, t) SELECT i + 100, 'copy ' + t FROM typed WHERE i < 9",
    };
    test_support::TestDatabase bound, written;
    bound.exec(kTable);
    written.exec(kTable);
    const std::u16string written_cs = written.connection_string() + kWritten;
    for (const char16_t* batch : batches) {
        EXPECT_EQ(result_of(bound.connection_string(), batch), result_of(written_cs, batch))
            << automation::to_utf8(batch);
        EXPECT_EQ(dump(bound.connection_string()), dump(written_cs)) << automation::to_utf8(batch);
    }
    // The accepted date form was stored in the stored form.
    EXPECT_EQ(result_of(bound.connection_string(), u"SELECT d || '' AS d FROM typed WHERE i = 7"),
              u"d|\nString:2004-03-05 00:00:00.000|");
}

}  // namespace
