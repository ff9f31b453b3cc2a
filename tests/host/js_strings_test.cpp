#include "host/js_strings.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    std::string engine;
    std::u16string units;
};

// ASCII runs before, between and after encoded characters, so the copied runs and the decoded
// characters meet at every kind of boundary.
const Case kBothWays[] = {
    {"", u""},
    {"plain text of a page", u"plain text of a page"},
    {"caf\xC3\xA9", u"caf\u00E9"},
    {"\xC3\xA9t\xC3\xA9", u"\u00E9t\u00E9"},
    {"a\xE2\x82\xAC b \xE2\x82\xAC", u"a\u20AC b \u20AC"},
    // A character outside the basic plane: the engine keeps each surrogate as three bytes.
    {"x\xED\xA0\xBD\xED\xB8\x80y", u"x\xD83D\xDE00y"},
};

TEST(EngineStrings, ConvertBothWays) {
    for (const auto& c : kBothWays) {
        EXPECT_EQ(host::from_engine(c.engine), c.units) << c.engine;
        EXPECT_EQ(host::to_engine(c.units), c.engine) << c.engine;
    }
}

TEST(EngineStrings, DecodesFourByteUtf8AndReplacesMalformedBytes) {
    EXPECT_EQ(host::from_engine("a\xF0\x9F\x98\x80z"), u"a\xD83D\xDE00z");
    EXPECT_EQ(host::from_engine("a\x80z"), u"a\uFFFDz");          // a continuation byte alone
    EXPECT_EQ(host::from_engine("ab\xC3"), u"ab\uFFFD");          // cut short at the end
    EXPECT_EQ(host::from_engine("\xE2\x82z"), u"\uFFFD\uFFFDz");  // cut short before ASCII
    EXPECT_EQ(host::from_engine("\xFF"), u"\uFFFD");
}

TEST(EngineStrings, ToEngineReplacesWhatTheBufferHeld) {
    std::string buffer = "old contents";
    host::to_engine(u"new \u00E9", buffer);
    EXPECT_EQ(buffer, "new \xC3\xA9");
}

}  // namespace
