#include "shared/text_helpers.h"

#include <gtest/gtest.h>

#include "automation/error.h"

using namespace shared;

namespace {

TEST(HtmlEncode, EncodesMarkupControlAndHighCodes) {
    EXPECT_EQ(HTMLEncode(u"a <b> & \"c\" d"), u"a &lt;b&gt; &amp; &quot;c&quot; d");
    EXPECT_EQ(HTMLEncode(u"\r\n\t"), u"&#13;&#10;&#9;");
    EXPECT_EQ(HTMLEncode(u"é€"), u"&#233;&#128;");
    EXPECT_EQ(HTMLEncode(u"x\u00C2\u00A0y"), u"x y");
    EXPECT_EQ(HTMLEncode(u"Жк 'it'"), u"Жк 'it'");  // no single-byte form: left as it is
}

TEST(HtmlEncode, SixteenBitLimit) {
    EXPECT_EQ(HTMLEncode(std::u16string(32767, u'a')).size(), 32767u);
    try {
        HTMLEncode(std::u16string(32768, u'a'));
        FAIL() << "no error";
    } catch (const automation::Error& e) {
        EXPECT_EQ(e.number(), automation::err::Overflow);
    }
}

TEST(SqlQuote, DoublesApostrophes) {
    EXPECT_EQ(SqlQuote(u"O'Brien's"), u"O''Brien''s");
    EXPECT_EQ(SqlQuote(u"plain"), u"plain");
}

TEST(DigitsOnly, KeepsAsciiDigitsInOrder) {
    EXPECT_EQ(DigitsOnly(u"4111-1111 1111\t1111"), u"4111111111111111");
    EXPECT_EQ(DigitsOnly(u"\u0661\u0662x"), u"");  // other scripts' digits are not 0 to 9
    EXPECT_EQ(DigitsOnly(u""), u"");
}

TEST(RepeatToLength, RepeatsUntilLongerThanTheText) {
    EXPECT_EQ(RepeatToLength(u"12345", u"abc"), u"abcabc");
    EXPECT_EQ(RepeatToLength(u"123456", u"abc"), u"abcabcabc");
    EXPECT_EQ(RepeatToLength(u"", u"abc"), u"abc");
    try {
        RepeatToLength(u"x", u"");
        ADD_FAILURE() << "an empty key must be refused";
    } catch (const automation::Error& e) {
        EXPECT_EQ(e.number(), automation::err::InvalidCall);
    }
}

TEST(PadLeft, PadsToAtLeastTheWidth) {
    EXPECT_EQ(PadLeft(u"65", u"0", 3), u"065");
    EXPECT_EQ(PadLeft(u"165", u"0", 3), u"165");
    EXPECT_EQ(PadLeft(u"1650", u"0", 3), u"1650");
    EXPECT_EQ(PadLeft(u"x", u"0", -4), u"x");
    EXPECT_EQ(PadLeft(u"", u"ab", 3), u"abab");
    EXPECT_EQ(PadLeft(u"long enough", u"", 3), u"long enough");
    EXPECT_THROW(PadLeft(u"x", u"", 3), automation::Error);  // would never reach the width
}

}  // namespace
