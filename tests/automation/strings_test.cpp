#include "automation/strings.h"

#include <gtest/gtest.h>

#include "automation/error.h"

using namespace automation;

TEST(Strings, TrimRemovesBlanksOnly) {
    EXPECT_EQ(Trim(u"  a b  "), u"a b");
    EXPECT_EQ(Trim(u"\ta\t"), u"\ta\t");
    EXPECT_EQ(LTrim(u"  a "), u"a ");
    EXPECT_EQ(RTrim(u"  a "), u"  a");
    EXPECT_EQ(Trim(u"    "), u"");
}

TEST(Strings, CaseBeyondAscii) {
    EXPECT_EQ(UCase(u"straße é"), u"STRASSE É");
    EXPECT_EQ(LCase(u"ÀÉÎ Ab"), u"àéî ab");
    EXPECT_TRUE(equals_ignore_case(u"ÉCOLE", u"école"));
    EXPECT_FALSE(equals_ignore_case(u"a", u"b"));
}

TEST(Strings, CaseResultsLongerThanTheirText) {
    // Each sharp s becomes two letters, beyond the room first set aside for the result.
    const std::u16string sharp(20, u'ß');
    EXPECT_EQ(UCase(sharp), std::u16string(40, u'S'));
    EXPECT_EQ(fold_case(sharp), std::u16string(40, u's'));
    EXPECT_TRUE(equals_ignore_case(sharp, std::u16string(40, u'S')));
}

TEST(Strings, SearchReplaceAndSlices) {
    EXPECT_EQ(InStr(u"abcabc", u"c"), 3u);
    EXPECT_EQ(InStr(u"abcabc", u"c", 4), 6u);
    EXPECT_EQ(InStr(u"abc", u"x"), 0u);
    EXPECT_EQ(Replace(u"a'b'c", u"'", u"''"), u"a''b''c");
    EXPECT_EQ(Mid(u"hello", 2, 3), u"ell");
    EXPECT_EQ(Mid(u"hello", 9), u"");
    EXPECT_EQ(Left(u"hello", 10), u"hello");
}

TEST(Strings, Windows1252Codes) {
    EXPECT_EQ(Asc(u'A'), 65);
    EXPECT_EQ(Asc(u'€'), 128);
    EXPECT_EQ(Asc(u'é'), 233);
    EXPECT_EQ(Asc(u'Ж'), 63);
    EXPECT_EQ(Chr(128), u'€');
    EXPECT_THROW(Chr(256), Error);
}

TEST(Strings, Utf8RoundTrip) {
    const std::u16string text = u"Zoë 😀 ok";
    EXPECT_EQ(from_utf8(to_utf8(text)), text);
    // ASCII runs, two- three- and four-byte forms, and a lone surrogate (no UTF-8 form) side by side.
    EXPECT_EQ(to_utf8(u"ab\u00e9cd\u20ac\U0001F600ef"),
              "ab\xC3\xA9"
              "cd\xE2\x82\xAC\xF0\x9F\x98\x80"
              "ef");
    EXPECT_EQ(to_utf8(std::u16string(u"x") + char16_t(0xD800) + u"y"), "x\xEF\xBF\xBDy");
    EXPECT_EQ(to_utf8(u""), "");
    EXPECT_EQ(from_utf8("\xff"
                        "a"),
              u"\xfffd"
              u"a");
}

// ASCII is copied four units at a time: runs of every length up to past two words, with one
// character beyond ASCII at each place (or none), come out as a unit-by-unit conversion gives.
TEST(Strings, Utf8OfAsciiRunsOfEveryLengthAndBreak) {
    for (size_t length = 0; length <= 11; ++length) {
        for (size_t place = 0; place <= length; ++place) {
            std::u16string text;
            std::string expected;
            for (size_t k = 0; k < length; ++k) {
                const bool breaks = k == place;
                text += breaks ? u'\u00E9' : static_cast<char16_t>(u'a' + k);
                expected += breaks ? std::string("\xC3\xA9") : std::string(1, static_cast<char>('a' + k));
            }
            EXPECT_EQ(to_utf8(text), expected) << length << " " << place;
            std::string appended = "x";
            append_utf8(appended, text);
            EXPECT_EQ(appended, "x" + expected) << length << " " << place;
        }
    }
    EXPECT_EQ(to_utf8(u"\u007F\u0080\u00FF\u0100abc"),
              "\x7F\xC2\x80\xC3\xBF\xC4\x80"
              "abc");
}

// Widening in place: ASCII of any length into a buffer that held longer text; a byte beyond ASCII
// in the first eight, in a later eight or in the tail leaves the buffer as it was.
TEST(Strings, AssignIfAsciiWidensOnlyAscii) {
    std::u16string out = u"a longer text held before";
    EXPECT_TRUE(assign_if_ascii(out, "Country 999"));
    EXPECT_EQ(out, u"Country 999");
    EXPECT_TRUE(assign_if_ascii(out, std::string_view("a\0b", 3)));
    EXPECT_EQ(out, std::u16string(u"a\0b", 3));
    EXPECT_TRUE(assign_if_ascii(out, ""));
    EXPECT_EQ(out, u"");
    for (const char* text : {"\xC3\xA9"
                             "cole",
                             "abcdefgh\xC3\xA9", "abcdefghij\x80", "\x7F\xFF"}) {
        out = u"kept";
        EXPECT_FALSE(assign_if_ascii(out, text)) << text;
        EXPECT_EQ(out, u"kept");
    }
    EXPECT_TRUE(assign_if_ascii(out, "\x7F"));
    EXPECT_EQ(out, u"\x7F");
}

TEST(Strings, SplitGivesEveryPieceAsThePlatformDoes) {
    using Pieces = std::vector<std::u16string>;
    const std::pair<std::u16string, Pieces> cases[] = {
        {u"", {u""}},
        {u"a", {u"a"}},
        {u"a,b", {u"a", u"b"}},
        {u",a,", {u"", u"a", u""}},
        {u",,", {u"", u"", u""}},
        {u" x , y ", {u" x ", u" y "}},
    };
    for (const auto& [text, pieces] : cases)
        EXPECT_EQ(automation::Split(text, u','), pieces) << automation::to_utf8(text);
}
