/*
 * Exercises the RegExp object at two levels: directly through its C++ methods, and by member name
 * through call(), the way late-bound callers reach it. Matching and replacing are checked from
 * tables of pattern, flags, text and expected result, so a new case there is a new row. Tests
 * share no objects; within a test, an option set on a RegExp governs the calls that come after it.
 * The last test is about cost: a pattern that would backtrack without end has to fail quickly with
 * an error, while plain patterns over long texts must still get an answer.
 */
#include "automation/regexp.h"

#include <gtest/gtest.h>

#include <chrono>

#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/strings.h"

using namespace automation;

namespace {

// The pointers refer to string literals, so a row owns nothing. ignore_case goes to the
// constructor and multiline to SetMultiline.
struct TestCase {
    const char16_t* pattern;
    bool ignore_case;
    bool multiline;
    const char16_t* text;
    bool matches;
};

}  // namespace

// Test searches the whole text rather than matching from its start: in the first GUID row it steps
// over the leading x and matches at index 1. The second GUID row fails because its digits are
// lower case and case counts there.
TEST(RegExp, PatternsWithThePlatformSyntax) {
    const TestCase cases[] = {
        {u"abc", true, false, u"xABCx", true},
        {u"abc", false, false, u"xABCx", false},
        {u"abc", true, false, u"xyz", false},
        {u"caf\u00c9", true, false, u"le caf\u00e9", true},  // case folds beyond ASCII
        {u"^abc$", false, false, u"abc\n", false},           // $ is the end of the text only
        {u"^b$", false, true, u"a\r\nb\r\nc", true},         // ... or a line end with Multiline
        {u"a.c", false, false, u"a\nc", false},
        {u"a.c", false, false, u"a\rc", false},
        {u"a.c", false, false, u"a\u00e9c", true},
        {u"\\Aa\\z", false, false, u"Aaz", true},  // unknown escaped letters are the letters
        {u"\\u00e9\\x41", false, false, u"\u00e9A", true},
        {u"\\v", false, false, u"\x0b", true},
        {u"\\v", false, false, u"\n", false},
        {u"[]", false, false, u"anything", false},
        {u"[^]", false, false, u"\n", true},
        {u"[[:alpha:]]", false, false, u"a]", true},  // no POSIX classes: '[', ':', 'a', ... then ']'
        {u"[[:alpha:]]", false, false, u"a", false},
        {u"\\d{3}-\\w+\\s\\.", false, false, u"tel 123-abc .", true},
        {u"[0-9A-F,]{8}-[0-9A-F,]{4}-[0-9A-F,]{4}-[0-9A-F,]{4}-[0-9A-F,]{12}", false, false,
         u"x0A1B2C3D-0000-4000-8000-00000000000F", true},
        {u"[0-9A-F,]{8}-[0-9A-F,]{4}-[0-9A-F,]{4}-[0-9A-F,]{4}-[0-9A-F,]{12}", false, false,
         u"0a1b2c3d-0000-4000-8000-00000000000f", false},
    };
    for (const auto& c : cases) {
        RegExp re(c.pattern, c.ignore_case);
        re.SetMultiline(c.multiline);
        EXPECT_EQ(re.Test(c.text), c.matches) << "pattern " << to_utf8(c.pattern) << " text " << to_utf8(c.text);
    }
}

// The four patterns are an unclosed group, a repeat count whose upper bound is below its lower
// one, a class range that runs backwards, and a quantifier with nothing to repeat.
TEST(RegExp, InvalidPatternFailsWithSyntaxError) {
    for (const char16_t* pattern : {u"(", u"a{2,1}", u"[b-a]", u"*"}) {
        // Construction stands outside the try block, so a bad pattern must be accepted here and
        // reported only when it is first used.
        RegExp re(pattern);
        try {
            re.Test(u"x");
            ADD_FAILURE() << to_utf8(pattern);
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), err::RegExpSyntax);
        }
    }
}

TEST(RegExp, ExecuteGivesPositionsAndSubMatches) {
    // The second group is optional. In 1a22b the search skips the digit 1, takes a22 at index 1
    // (indexes count from zero), then goes on at 1 + 3 = 4 and finds b with no digits after it.
    RegExp re(u"([a-z])(\\d+)?");
    std::vector<RegExpMatch> first = re.Matches(u"1a22b");
    ASSERT_EQ(first.size(), 1u);  // without Global, the first match only
    EXPECT_EQ(first[0].value, u"a22");
    EXPECT_EQ(first[0].first_index, 1);
    EXPECT_EQ(first[0].submatches, (std::vector<Variant>{u"a", u"22"}));

    re.SetGlobal(true);
    std::vector<RegExpMatch> all = re.Matches(u"1a22b");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].value, u"b");
    EXPECT_EQ(all[1].first_index, 4);
    EXPECT_TRUE(all[1].submatches[1].is_empty());  // a group that took no part
}

// In the row with every $ form, b is matched in abc: the text before it is a, the match is b, the
// text after is c, $$ gives one $, and $3 stays as written because the pattern has no such group.
// x* matches emptily at places 0, 1, 2 and 3 of abc, hence four dashes.
TEST(RegExp, Replace) {
    struct {
        const char16_t *pattern, *text, *replacement;
        bool global;
        const char16_t* expected;
    } cases[] = {
        {u"(\\w+)\\s(\\w+)", u"John Smith", u"$2, $1", false, u"Smith, John"},
        {u"o", u"foo boo", u"0", false, u"f0o boo"},
        {u"o", u"foo boo", u"0", true, u"f00 b00"},
        {u"x*", u"abc", u"-", true, u"-a-b-c-"},  // empty matches step on by one character
        {u"b", u"abc", u"[$`|$&|$'|$$|$3]", false, u"a[a|b|c|$|$3]c"},
        {u"\u00e9", u"caf\u00e9 \U0001F600", u"e", true, u"cafe \U0001F600"},
    };
    for (const auto& c : cases) {
        RegExp re(c.pattern, false, c.global);
        EXPECT_EQ(re.Replace(c.text, c.replacement), c.expected) << to_utf8(c.pattern);
    }
}

TEST(RegExp, DispatchFace) {
    Object re = std::make_shared<RegExp>();
    // Global is given as text, which the put has to convert to a Boolean; the count of two matches
    // below shows that it took effect.
    Variant pattern[] = {Variant(u"(\\d)")}, ignore[] = {Variant(true)}, global[] = {Variant(u"True")};
    call(re, u"pattern", pattern, CallKind::PropertyPut);
    call(re, u"IgnoreCase", ignore, CallKind::PropertyPut);
    call(re, u"Global", global, CallKind::PropertyPut);
    EXPECT_EQ(call(re, u"Pattern", {}, CallKind::PropertyGet), Variant(u"(\\d)"));
    Variant text[] = {Variant(u"a1b2")};
    EXPECT_EQ(call(re, u"Test", text), Variant(true));
    Object matches = call(re, u"Execute", text).as_object();
    EXPECT_EQ(call(matches, u"Count", {}, CallKind::PropertyGet), Variant(int32_t{2}));
    // Item counts from zero, so 1 asks for the second match: the 2 at index 3 of a1b2.
    Variant one[] = {Variant(int32_t{1})};
    Object second = call(matches, u"Item", one, CallKind::PropertyGet).as_object();
    EXPECT_EQ(call(second, u"", {}, CallKind::PropertyGet), Variant(u"2"));
    EXPECT_EQ(call(second, u"FirstIndex", {}, CallKind::PropertyGet), Variant(int32_t{3}));
    EXPECT_EQ(call(second, u"Length", {}, CallKind::PropertyGet), Variant(int32_t{1}));
    Variant zero[] = {Variant(int32_t{0})};
    Object subs = call(second, u"SubMatches", {}, CallKind::PropertyGet).as_object();
    EXPECT_EQ(call(subs, u"", zero, CallKind::PropertyGet), Variant(u"2"));
    Variant replace[] = {Variant(u"a1b2"), Variant(u"<$1>")};
    EXPECT_EQ(call(re, u"Replace", replace), Variant(u"a<1>b<2>"));
}

TEST(RegExp, CatastrophicBacktrackingIsAnErrorNotANonMatch) {
    // A run of n letters can be divided among the repeats of the group in about 2^n ways, and the
    // final ! makes each of them fail at the $.
    RegExp re(u"(a+)+$");
    const std::u16string text = std::u16string(5000, u'a') + u"!";
    const auto started = std::chrono::steady_clock::now();
    try {
        re.Test(text);
        FAIL() << "no error";
    } catch (const Error& e) {
        // The failure must be told apart from a plain false, which a caller would take as "the
        // text does not match". The text is 5000 + 1 = 5001 characters, as the message says.
        EXPECT_EQ(e.number(), 5);
        EXPECT_NE(e.description().find(u"backtracks too much on a text of 5001 characters"), std::u16string::npos)
            << to_utf8(e.description());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    // Simple patterns over long texts stay within the limits, which grow with the text.
    RegExp simple(u"(\\w+@)+x");
    // There is no @ in the text, so the right answer is false, reached without an error although
    // every start position has a long run to scan.
    EXPECT_FALSE(simple.Test(std::u16string(200000, u'a')));
    RegExp words(u"^(?:[a-z]+ )*[a-z]+$");
    std::u16string sentence;
    // Each round adds five characters, which makes 100003 with the ending. The blank after each
    // word leaves only one way to divide the text, but the group has to repeat 20000 times.
    for (int i = 0; i < 20000; ++i) sentence += u"word ";
    sentence += u"end";
    EXPECT_TRUE(words.Test(sentence));
}
