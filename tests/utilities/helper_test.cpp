/*
 * Runs one table of display and SQL texts through the late-bound Helper in both directions, then
 * checks how a null argument fails.
 */
#include <gtest/gtest.h>

#include "support/late_bound.h"

using namespace test_support;

TEST(Helper, ApostropheTransformations) {
    struct Case {
        const char16_t *display, *sql;
    } cases[] = {
        {u"O'Brien", u"O''Brien"},
        {u"'a' b'", u"''a'' b''"},
        {u"Smith", u"Smith"},
        {u"", u""},
    };
    // Each row must survive the round trip, so undoing may not touch undoubled text.
    for (const auto& c : cases) {
        EXPECT_EQ(call_member(u"Helper", u"returnSQLFriendlyString", {Variant(c.display)}), Variant(c.sql));
        EXPECT_EQ(call_member(u"Helper", u"returnDisplayFriendlyStringFromSQL", {Variant(c.sql)}), Variant(c.display));
    }
    Failure null = call_failure(u"Helper", u"returnSQLFriendlyString", {Variant::null()});
    EXPECT_EQ(null.number, automation::err::InvalidUseOfNull);
    EXPECT_TRUE(mentions(null.description, u"Helper.returnSQLFriendlyString: argument theString"));
}
