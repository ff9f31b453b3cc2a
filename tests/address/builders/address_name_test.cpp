// DisplayAddressName, called by name as a page calls it.
#include <gtest/gtest.h>

#include <vector>

#include "automation/strings.h"
#include "support/late_bound.h"

using automation::Variant;

// Passes address parts to the late-bound DisplayAddressName and checks that they are trimmed, that
// blank ones drop out with their comma, and that the county alone is upper-cased, accented letters
// included.
TEST(DisplayAddressName, JoinsTheTrimmedPartsWithTheCountyInUpperCase) {
    const struct {
        std::vector<Variant> args;
        std::u16string name;
    } cases[] = {
        {{Variant(u"  12 High Street "), Variant(u""), Variant(u"surrey")}, u"12 High Street, SURREY"},
        {{Variant(u"1 Mill Lane"), Variant(u" Leeds"), Variant(u"")}, u"1 Mill Lane, Leeds"},
        {{Variant(u""), Variant(u"York"), Variant(u"north yorkshire")}, u"York, NORTH YORKSHIRE"},
        {{Variant(u"   "), Variant(u" "), Variant(u"")}, u""},
        {{}, u""},  // every part omitted
        {{Variant(u"Flat 2"), Variant(u"Bath"), Variant(u"östergötland")}, u"Flat 2, Bath, ÖSTERGÖTLAND"},
    };
    // Each case is copied, so the call gets a vector it may change while the table stays const.
    for (auto c : cases) {
        Variant result = test_support::call_member(u"address", u"DisplayAddressName", c.args);
        EXPECT_EQ(result, Variant(c.name)) << automation::to_utf8(c.name);
    }
}
