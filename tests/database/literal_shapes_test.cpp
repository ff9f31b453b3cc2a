// How a batch's literals are lifted out: the key that statements of one shape share, and the texts
// that have no shape because a marker character appears where it would make the key ambiguous.
#include "database/tsql/literal_shapes.h"

#include <gtest/gtest.h>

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

TEST(LiteralShapes, MarkersOutsideLiftedLiteralsLeaveNoShape) {
    EXPECT_EQ(raw_shape(u"SELECT 'a\x01' FROM t").key, u"SELECT \x01 FROM t");  // inside a literal: lifted
    EXPECT_TRUE(raw_shape(u"SELECT a\x01 FROM t WHERE b = 'x'").key.empty());
    EXPECT_TRUE(raw_shape(u"SELECT a FROM t -- \x02\nWHERE b = 'x'").key.empty());
    EXPECT_TRUE(raw_shape(u"SELECT a FROM t WHERE b = 'unterminated \x01").key.empty());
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
