// The demo site's postcode lookup against the demo data.
#include <gtest/gtest.h>

#include <vector>

#include "automation/convert.h"
#include "automation/dispatch.h"
#include "automation/strings.h"
#include "support/late_bound.h"
#include "support/test_database.h"

using automation::Variant;

namespace {

// "first line/town/postcode" of each address found, by late binding as the lookup page reads them.
std::vector<std::string> found(const std::u16string& postcode) {
    // Calls the class by name and gets back a collection object, so the members below are reached
    // by name too.
    Variant result = test_support::call_member(u"PostcodeLookup", u"Find", {Variant(postcode)});
    std::vector<std::string> lines;
    auto collection = result.as_object();
    const int32_t n = automation::CLng(collection->Invoke(u"Count", automation::CallKind::PropertyGet, {}));
    // Positions count from 1 up to and including n. With no address found the loop does not run
    // and the vector stays empty.
    for (int32_t i = 1; i <= n; ++i) {
        std::vector<Variant> index{Variant(i)};
        auto address = collection->Invoke(u"Item", automation::CallKind::PropertyGet, index).as_object();
        std::string line;
        for (const char16_t* key : {u"Add1", u"Town", u"Postcode"}) {
            std::vector<Variant> k{Variant(key)};
            // The slash is left out while the line is still empty, giving "10 High Street", then
            // "10 High Street/Leeds", and so on.
            line +=
                (line.empty() ? "" : "/") +
                automation::to_utf8(automation::CStr(address->Invoke(u"Item", automation::CallKind::PropertyGet, k)));
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(PostcodeLookup, FindsTheAddressesOfAPostcodeWrittenAnyWay) {
    test_support::TestDatabase database{test_support::Seed::Demo};
    const std::vector<std::string> leeds{"10 High Street/Leeds/LS1 4AB", "12 High Street/Leeds/LS1 4AB",
                                         "14 High Street/Leeds/LS1 4AB"};
    EXPECT_EQ(found(u"LS1 4AB"), leeds);
    // Outer spaces, letter case and the missing inner space make no difference to the match.
    EXPECT_EQ(found(u" ls14ab "), leeds);
    EXPECT_TRUE(found(u"ZZ9 9ZZ").empty());
    // The quote stays part of the postcode searched for. If it ended the SQL text, the OR
    // condition would hold for every row and addresses would come back.
    EXPECT_TRUE(found(u"LS14AB' OR '1'='1").empty());
}
