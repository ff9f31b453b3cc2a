/*
 * Checks the shared address and bit-flag helpers against small tables of accepted and refused
 * inputs, with no state between the tests.
 */
#include "shared/checks.h"

#include <gtest/gtest.h>

#include "automation/strings.h"

using namespace shared;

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
    // Zero shares no bit with any number, not even with -1, whose bits are all set; 5 (101) and 2
    // (010) share none either.
    EXPECT_FALSE(BitIsSet(-1, 0));
    EXPECT_FALSE(BitIsSet(5, 2));
    EXPECT_TRUE(BitIsSet(6, 2));
}
