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

// The encoder copies runs in blocks of eight characters; every position of a special character in
// and around a block, and texts of every length up to a few blocks, must give what encoding one
// character at a time gives.
TEST(HtmlEncode, RunsGiveWhatOneCharacterAtATimeGives) {
    auto one_at_a_time = [](std::u16string_view text) {
        std::u16string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'\u00C2' && i + 1 < text.size() && text[i + 1] == u'\u00A0') {
                out += u' ';
                ++i;
                continue;
            }
            out += HTMLEncode(text.substr(i, 1));
        }
        return out;
    };
    const std::u16string specials[] = {u"<",      u"&",      u"\"",           u">",      u"\n",    u"\u00E9", u"\u20AC",
                                       u"\u0416", u"\u007F", u"\u00C2\u00A0", u"\u00C2", u"\u00A0"};
    for (size_t length : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 31u}) {
        std::u16string plain(length, u'x');
        EXPECT_EQ(HTMLEncode(plain), plain);
        for (const std::u16string& special : specials)
            for (size_t at = 0; at <= length; ++at) {
                std::u16string text = plain.substr(0, at) + special + plain.substr(at);
                EXPECT_EQ(HTMLEncode(text), one_at_a_time(text)) << length << " " << at;
            }
    }
}

TEST(HtmlEncode, SixteenBitLimit) {
    EXPECT_EQ(HTMLEncode(std::u16string(32767, u'a')).size(), 32767u);
    try {
        HTMLEncode(std::u16string(32768, u'a'));
        FAIL() << "no error";
    } catch (const automation::Error& e) {
        EXPECT_EQ(e.number(), automation::err::Overflow);
    }
    // The limit counts the text after a misread no-break space became one blank.
    EXPECT_EQ(HTMLEncode(std::u16string(32766, u'a') + u"\u00C2\u00A0").size(), 32767u);
    try {
        HTMLEncode(std::u16string(32767, u'a') + u"\u00C2\u00A0");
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
