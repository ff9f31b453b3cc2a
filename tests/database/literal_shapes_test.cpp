// How a batch's literals are lifted out: the key that statements of one shape share, and the texts
// that have no shape because a marker character appears where it would make the key ambiguous.
#include "database/tsql/literal_shapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using db::tsql::Literal;
using db::tsql::raw_shape;

TEST(LiteralShapes, LiftsTextsAndWholeNumbersAndKeepsTheRest) {
    const auto shape = raw_shape(u"SELECT a FROM t /* 'c' */ WHERE b = N'it''s' AND c = 42 AND d = 1.5 AND e = 0x1F");
    EXPECT_EQ(shape.key, u"SELECT a FROM t /* 'c' */ WHERE b = \x01 AND c = \x02 AND d = 1.5 AND e = 0x1F");
    ASSERT_EQ(shape.literals.size(), 2u);
    EXPECT_EQ(shape.literals[0].kind, Literal::Text);
    EXPECT_EQ(shape.literals[0].text, u"it's");
    EXPECT_EQ(shape.literals[1].kind, Literal::Integer);
    EXPECT_EQ(shape.literals[1].integer, 42);
    EXPECT_EQ(raw_shape(u"SELECT a FROM t /* 'c' */ WHERE b = 'x' AND c = 7 AND d = 1.5 AND e = 0x1F").key, shape.key);
    // A style number inside convert(...) chooses the translation, so it stays.
    EXPECT_EQ(raw_shape(u"SELECT CONVERT(varchar, d, 103) FROM t").key, u"SELECT CONVERT(varchar, d, 103) FROM t");
}

// Where a literal begins and ends, and which numbers are whole numbers of their own: digits inside
// names, joined to a word or in a decimal stay; quotes inside names and comments start nothing.
TEST(LiteralShapes, FindsLiteralsAsTheTokenizerSplitsTheText) {
    struct Case {
        std::u16string sql, key;
        std::vector<std::u16string> literals;  // contents of texts, digits of numbers
    };
    const Case cases[] = {
        {u"SELECT field5, t1.x FROM t2 WHERE a=5", u"SELECT field5, t1.x FROM t2 WHERE a=\x02", {u"5"}},
        {u"WHERE @p1 = 3 AND #t2.c = x-4", u"WHERE @p1 = \x02 AND #t2.c = x-\x02", {u"3", u"4"}},
        {u"WHERE a = 5e3 OR b = 1.5 OR c = .5 OR d = 7. OR e = 5x OR f = 5\u00e9",
         u"WHERE a = 5e3 OR b = 1.5 OR c = .5 OR d = 7. OR e = 5x OR f = 5\u00e9",
         {}},
        {u"WHERE a = 5N'x' AND b = 99999999999999999999",
         u"WHERE a = \x02\x01 AND b = 99999999999999999999",
         {u"5", u"x"}},
        {u"SELECT 'it''s', N'x', n'''y', '', ''''",
         u"SELECT \x01, \x01, \x01, \x01, \x01",
         {u"it's", u"x", u"'y", u"", u"'"}},
        {u"WHERE [x'y]] 1] = 'a' AND \"q \"\" 1\" = 2",
         u"WHERE [x'y]] 1] = \x01 AND \"q \"\" 1\" = \x02",
         {u"a", u"2"}},
        {u"-- it's 5\nSELECT 'a' /* 'b' 6 */ + 7", u"-- it's 5\nSELECT \x01 /* 'b' 6 */ + \x02", {u"a", u"7"}},
        {u"SELECT a FROM t WHERE b = 1--2", u"SELECT a FROM t WHERE b = \x02--2", {u"1"}},
        {u"SELECT CONVERT(varchar(10), '2024-01-02', 103), 7",
         u"SELECT CONVERT(varchar(10), \x01, 103), \x02",
         {u"2024-01-02", u"7"}},
        // Unterminated, a literal stays in the text, even when it ends in a doubled quote.
        {u"SELECT 1, 'abc''", u"SELECT \x02, 'abc''", {u"1"}},
        {u"SELECT 'abc", u"SELECT 'abc", {}},
    };
    for (const Case& c : cases) {
        const auto shape = raw_shape(c.sql);
        EXPECT_EQ(shape.key, c.key) << std::string(c.sql.begin(), c.sql.end());
        std::vector<std::u16string> literals;
        for (const Literal& l : shape.literals) literals.push_back(l.text);
        EXPECT_EQ(literals, c.literals) << std::string(c.sql.begin(), c.sql.end());
    }
}

TEST(LiteralShapes, MarkersOutsideLiftedLiteralsLeaveNoShape) {
    EXPECT_EQ(raw_shape(u"SELECT 'a\x01' FROM t").key, u"SELECT \x01 FROM t");  // inside a literal: lifted
    EXPECT_TRUE(raw_shape(u"SELECT a\x01 FROM t WHERE b = 'x'").key.empty());
    EXPECT_TRUE(raw_shape(u"SELECT a FROM t -- \x02\nWHERE b = 'x'").key.empty());
    EXPECT_TRUE(raw_shape(u"SELECT a FROM t WHERE b = 'unterminated \x01").key.empty());
    EXPECT_TRUE(raw_shape(u"SELECT [a\x02] FROM t WHERE b = 'x'").key.empty());
    EXPECT_TRUE(raw_shape(u"SELECT 'x' /* \x01 */").key.empty());
}

TEST(LiteralShapes, PastTheMostLiteralsTheRestStaysInTheKey) {
    std::u16string in_list;
    for (int k = 0; k < 600; ++k) in_list += (k ? u", " : u"") + std::u16string(u"'v'");
    const auto shape = raw_shape(u"SELECT a FROM t WHERE b IN (" + in_list + u")");
    EXPECT_EQ(shape.literals.size(), 500u);
    EXPECT_NE(shape.key.find(u"\x01, 'v', 'v'"), std::u16string::npos);
    EXPECT_TRUE(shape.key.ends_with(u"'v', 'v')"));
    // A marker in a literal that is not lifted would make the key ambiguous.
    EXPECT_TRUE(raw_shape(u"SELECT a FROM t WHERE b IN (" + in_list + u", 'w\x01')").key.empty());
}

}  // namespace
