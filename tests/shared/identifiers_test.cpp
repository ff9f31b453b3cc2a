/*
 * Checks the form of generated GUID texts by position and length, since their digits differ on
 * each call, and the removal of unwanted characters from them.
 */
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
        // The opening brace shifts the usual hyphen positions 8, 13, 18 and 23 up by one.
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
    // Four hyphens and two braces go: 38 - 6 = 32.
    EXPECT_EQ(NewGuidString(u"-{}").size(), 32u);
}
