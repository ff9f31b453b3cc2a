// The small utility classes: order numbers, the pattern test and weekly codes.
#include <gtest/gtest.h>

#include <set>

#include "automation/regexp.h"
#include "automation/strings.h"
#include "support/late_bound.h"
#include "utilities/codes.h"
#include "utilities/order_number.h"

using namespace test_support;

// Fifty ids are drawn so that both their fixed shape and the variety of their first five
// characters can be checked.
TEST(orderNumber, FiveHexCharactersThenTheDateAndTimeDigits) {
    std::set<std::u16string> seen;
    for (int i = 0; i < 50; ++i) {
        std::u16string id = call_member(u"orderNumber", u"GetOrderId", {}).as_string();
        // The date and time part has 2 + 2 + 4 + 2 + 2 + 2 = 14 digits.
        ASSERT_EQ(id.size(), 5u + 14u) << automation::to_utf8(id);  // ddmmyyyyhhnnss
        for (std::u16string_view gone : {u" ", u"/", u":", u"RAD", u".TMP"})
            EXPECT_EQ(id.find(gone), std::u16string::npos) << automation::to_utf8(id);
        // Lower-case hex digits are ruled out separately, as the id must be in capitals.
        for (char16_t c : id.substr(0, 5)) EXPECT_TRUE(automation::hex_digit_value(c) >= 0 && (c < u'a' || c > u'f'));
        for (char16_t c : id.substr(5)) EXPECT_TRUE(c >= u'0' && c <= u'9');
        seen.insert(id.substr(0, 5));
    }
    // Five hex digits give 1,048,576 values, so repeats among 50 draws are rare; the bound of 40
    // still leaves room for a few.
    EXPECT_GT(seen.size(), 40u);  // random, not a counter
    std::u16string name = utilities::GetTempName();
    // "rad" and ".tmp" take 7 of the 12 characters, which leaves five between them.
    EXPECT_TRUE(name.starts_with(u"rad") && name.ends_with(u".tmp") && name.size() == 12);
}

TEST(RegEx, MatchesAnywhereWithoutRegardToCase) {
    // The result is the text "1" or "0", not a Boolean, so the expectations compare strings.
    auto test = [](std::u16string pattern, std::u16string text) {
        return call_member(u"RegEx", u"TestRegExp", {Variant(pattern), Variant(text)});
    };
    EXPECT_EQ(test(u"abc", u"xABCx"), Variant(u"1"));
    EXPECT_EQ(test(u"abc", u"xyz"), Variant(u"0"));
    EXPECT_EQ(test(u"^\\d{3}$", u"123"), Variant(u"1"));
    EXPECT_EQ(test(u"", u"anything"), Variant(u"1"));
    EXPECT_EQ(call_failure(u"RegEx", u"TestRegExp", {Variant(u"(unclosed"), Variant(u"x")}).number,
              automation::err::RegExpSyntax);
    EXPECT_EQ(call_failure(u"RegEx", u"TestRegExp", {Variant(std::u16string(100000, u'(')), Variant(u"x")}).number,
              automation::err::RegExpSyntax);
    // Beyond what the engine compiles: the same clear error, not a crash.
    EXPECT_EQ(call_failure(u"RegEx", u"TestRegExp", {Variant(std::u16string(100000, u'a')), Variant(u"a")}).number,
              automation::err::RegExpSyntax);
    // A pattern of 10000 characters must still compile and match, so the size limit may not be set
    // below that.
    EXPECT_EQ(test(std::u16string(10000, u'a'), std::u16string(10000, u'A')), Variant(u"1"));
}

// Week one may be short. In 2000 it is just Saturday 1 January; the other 365 days are 52 weeks
// and one day, which puts 31 December in week 54.
TEST(Codes, WeeksStartOnSundayAndWeekOneHoldsTheFirstOfJanuary) {
    struct Case {
        int year, month, day, week;
    } cases[] = {
        {2026, 1, 1, 1},    {2026, 1, 3, 1},    {2026, 1, 4, 2},  // 1 Jan 2026 is a Thursday; 4 Jan a Sunday
        {2023, 1, 1, 1},    {2023, 1, 7, 1},    {2023, 1, 8, 2},  // 1 Jan 2023 is a Sunday
        {2026, 12, 31, 53}, {2022, 12, 31, 53}, {2000, 12, 31, 54},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utilities::week_of_year(c.year, c.month, c.day), c.week) << c.year << "-" << c.month << "-" << c.day;
}

TEST(Codes, OneCodeForAWholeWeekOfPrintableCharacters) {
    const std::u16string sunday = utilities::code_of_week(2026, 12, 20);
    ASSERT_EQ(sunday.size(), 4u);
    // The range runs from "!" to "~" and leaves out the blank, which is 32.
    for (char16_t c : sunday) EXPECT_TRUE(c >= 33 && c <= 126);
    EXPECT_EQ(utilities::code_of_week(2026, 12, 26), sunday);  // the Saturday after
    EXPECT_NE(utilities::code_of_week(2026, 12, 27), sunday);  // the next Sunday
    // Both Sundays fall in week 52 of their years, so the year has to enter the code as well.
    EXPECT_NE(utilities::code_of_week(2025, 12, 21), sunday);  // the same week a year before
    Variant today = call_member(u"Codes", u"GetCodes", {});
    EXPECT_EQ(today.as_string().size(), 4u);
    EXPECT_EQ(call_member(u"Codes", u"GetCodes", {}), today);
}

// The argument is raised by 40, and 94, the number of characters from 33 to 126, is taken off when
// the sum passes the range. The result is written back as a number even when the caller passed
// text.
TEST(Codes, modCodeMapsIntoThePrintableRangeAndChangesItsArgument) {
    std::vector<Variant> args{Variant(int32_t{25})};
    EXPECT_EQ(call_member(u"Codes", u"modCode", args), Variant(u"A"));  // 25 + 40 = 65
    EXPECT_EQ(args[0], Variant(int32_t{65}));
    args = {Variant(u"99")};
    EXPECT_EQ(call_member(u"Codes", u"modCode", args), Variant(u"-"));  // 139 - 94 = 45
    EXPECT_EQ(args[0], Variant(int32_t{45}));
    EXPECT_EQ(call_failure(u"Codes", u"modCode", {Variant(u"seven")}).number, automation::err::TypeMismatch);
}
