#include "shared/identifiers.h"

#include <gtest/gtest.h>

#include "automation/error.h"
#include "automation/strings.h"

using namespace shared;

namespace {

bool is_upper_hex(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F');
}

}  // namespace

TEST(NewGuidString, RegistryFormOfARandomVersion4Guid) {
    std::u16string g = NewGuidString();
    ASSERT_EQ(g.size(), 38u);
    EXPECT_EQ(g.front(), u'{');
    EXPECT_EQ(g.back(), u'}');
    for (size_t i = 1; i < 37; ++i) {
        if (i == 9 || i == 14 || i == 19 || i == 24)
            EXPECT_EQ(g[i], u'-') << i;
        else
            EXPECT_TRUE(is_upper_hex(g[i])) << i;
    }
    EXPECT_EQ(g[15], u'4');                                                // version
    EXPECT_NE(std::u16string(u"89AB").find(g[20]), std::u16string::npos);  // variant
    EXPECT_NE(NewGuidString(), g);
}

TEST(NewGuidString, RemovesEveryOccurrenceOfEachGivenCharacter) {
    std::u16string bare = NewGuidString(u"{}");
    EXPECT_EQ(bare.size(), 36u);
    EXPECT_EQ(bare.find_first_of(u"{}"), std::u16string::npos);
    EXPECT_EQ(NewGuidString(u"-{}").size(), 32u);
}

TEST(IsValidEmail, ChecksTheFourRulesOnly) {
    struct Case {
        const char16_t* address;
        bool valid;
    } cases[] = {
        {u"a@b.com", true},   {u"a@b.uk", true},  {u"x.y@mail.example.org", true},
        {u"a@@b..com", true},  // nothing else is checked
        {u"", false},         {u"@b.com", false}, {u"ab.com", false},
        {u"a.b@com", false},  {u"a@b.c", false},  {u"a@b.info", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidEmail(c.address), c.valid) << automation::to_utf8(c.address);
}

TEST(BitIsSet, TestsTheBitwiseAnd) {
    for (int16_t flag : {int16_t{1}, int16_t{2}, int16_t{16384}, int16_t{-32768}, int16_t{-1}})
        EXPECT_TRUE(BitIsSet(-1, flag)) << flag;
    EXPECT_FALSE(BitIsSet(-1, 0));
    EXPECT_FALSE(BitIsSet(5, 2));
    EXPECT_TRUE(BitIsSet(6, 2));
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
