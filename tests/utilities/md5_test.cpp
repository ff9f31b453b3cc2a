/*
 * Compares late-bound cMD5 digests with known values and checks the errors for null and miscounted
 * arguments. The table fixes which bytes are hashed: one for each UTF-16 unit, its low half, so
 * texts outside Latin-1 lose information before hashing.
 */
#include <gtest/gtest.h>

#include "support/late_bound.h"

using namespace test_support;

TEST(cMD5, DigestsOfTheTextsLowBytes) {
    struct Case {
        std::u16string text;
        const char16_t* digest;
    } cases[] = {
        {u"", u"d41d8cd98f00b204e9800998ecf8427e"},
        {u"abc", u"900150983cd24fb0d6963f7d28e17f72"},
        {u"The quick brown fox jumps over the lazy dog", u"9e107d9d372bb6826bd81d3542a419d6"},
        {u"\u00e9", u"3406877694691ddd1dfb0aca54681407"},    // the byte 0xE9, not its UTF-8 form
        {u"A\u20acB", u"56576d8e7d7baf17b5f7e8f6e4a65aba"},  // U+20AC gives 0xAC
        {std::u16string(10000, u'a'), u"0d0c9c4db6953fee9e03f528cafd7d3e"},
    };
    for (const auto& c : cases) {
        // A named vector lets the test look at the argument after the call. The failure message
        // gives the length, since one text has 10000 characters.
        std::vector<Variant> args{Variant(c.text)};
        EXPECT_EQ(call_member(u"cMD5", u"md5", args), Variant(c.digest)) << c.text.size();
        EXPECT_EQ(args[0], Variant(c.text));  // by reference but unchanged
    }
}

TEST(cMD5, ConvertsItsArgumentAndNamesItOnFailure) {
    // The number 123 is hashed as its decimal text, and the member name matches in either case.
    EXPECT_EQ(call_member(u"cMD5", u"MD5", {Variant(int32_t{123})}), call_member(u"cMD5", u"md5", {Variant(u"123")}));
    Failure null = call_failure(u"cMD5", u"md5", {Variant::null()});
    EXPECT_EQ(null.number, automation::err::InvalidUseOfNull);
    EXPECT_TRUE(mentions(null.description, u"cMD5.md5: argument sMessage"));
    EXPECT_EQ(null.source, u"tamberlo257.cMD5");
    EXPECT_EQ(call_failure(u"cMD5", u"md5", {}).number, automation::err::WrongArgumentCount);
    EXPECT_EQ(call_failure(u"cMD5", u"md5", {Variant(u"a"), Variant(u"b")}).number,
              automation::err::WrongArgumentCount);
}
