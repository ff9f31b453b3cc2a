#include "automation/convert.h"

#include <gtest/gtest.h>

#include <cmath>

#include "automation/error.h"
#include "automation/strings.h"
#include "support/late_bound.h"

using namespace automation;

namespace {}  // namespace

TEST(Convert, TextOfEachType) {
    EXPECT_EQ(CStr(true), u"True");
    EXPECT_EQ(CStr(false), u"False");
    EXPECT_EQ(CStr(Variant()), u"");
    EXPECT_EQ(CStr(int32_t{-42}), u"-42");
    EXPECT_EQ(CStr(2.5), u"2.5");
    EXPECT_EQ(CStr(1e20), u"1E+20");
    // The sum is slightly above 0.3 in binary, so the text must be rounded to fewer digits than a
    // double holds.
    EXPECT_EQ(CStr(0.1 + 0.2), u"0.3");
    EXPECT_EQ(CStr(make_date({2004, 3, 5})), u"05/03/2004");
    // The time is shown only when there is one, as the date alone above has none. The day comes
    // before the month.
    EXPECT_EQ(CStr(make_date({2004, 3, 5, 14, 7, 9})), u"05/03/2004 14:07:09");
    EXPECT_EQ(test_support::error_number_of([] { CStr(Variant::null()); }), err::InvalidUseOfNull);
}

// A half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Text may have blanks around
// it, thousands separators or a &H prefix for hexadecimal. True converts to -1 and an empty
// Variant to 0, but Null is an error.
TEST(Convert, IntegersRoundHalfToEvenAndOverflow) {
    struct Case {
        Variant in;
        int32_t want;
    } cases[] = {{2.5, 2},      {3.5, 4},         {-2.5, -2}, {u"  12 ", 12},
                 {u"&H10", 16}, {u"1,234", 1234}, {true, -1}, {Variant(), 0}};
    for (const auto& c : cases) EXPECT_EQ(CLng(c.in), c.want) << automation::to_utf8(CStr(c.in));
    // Rounding comes before the range check: 32767.4 becomes 32767 and fits, while 32767.5 becomes
    // 32768 and overflows.
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(test_support::error_number_of([] { CInt(32767.5); }), err::Overflow);
    EXPECT_EQ(test_support::error_number_of([] { CInt(int32_t{-32769}); }), err::Overflow);
    EXPECT_EQ(test_support::error_number_of([] { CLng(3e9); }), err::Overflow);
    EXPECT_EQ(test_support::error_number_of([] { CLng(u"abc"); }), err::TypeMismatch);
    for (const char16_t* date_text : {u"2004-03-05", u"05/03/2004", u"05 Mar 2004", u"12:30"}) {  // not numbers
        EXPECT_EQ(test_support::error_number_of([&] { CInt(date_text); }), err::TypeMismatch) << to_utf8(date_text);
        EXPECT_EQ(test_support::error_number_of([&] { CLng(date_text); }), err::TypeMismatch) << to_utf8(date_text);
    }
    EXPECT_EQ(test_support::error_number_of([] { CLng(Variant::null()); }), err::InvalidUseOfNull);
}

TEST(Convert, RangeEdgesOfTheIntegerConversionsNameTheNumber) {
    const double two_to_63 = 9223372036854775808.0;
    struct Case {
        double in;
        const char16_t* description;
    } cases[] = {
        {two_to_63, u"9.22337203685478E+18 is outside the Long range"},
        {std::nextafter(two_to_63, 0.0), u"9223372036854774784 is outside the Long range"},
        {std::nextafter(two_to_63, 1e300), u"9.22337203685478E+18 is outside the Long range"},
        {-two_to_63, u"-9223372036854775808 is outside the Long range"},
        {std::nextafter(-two_to_63, -1e300), u"-9.22337203685478E+18 is outside the Long range"},
        {9.3e18, u"9.3E+18 is outside the Long range"},
        {HUGE_VAL, u"Infinity is outside the Long range"},
        {2147483647.5, u"2147483648 is outside the Long range"},
    };
    for (const auto& c : cases) {
        test_support::Failure failure = test_support::failure_of([&] { CLng(c.in); });
        EXPECT_EQ(failure.number, err::Overflow) << c.in;
        EXPECT_EQ(to_utf8(failure.description), "Overflow: " + to_utf8(c.description)) << c.in;
    }
    EXPECT_EQ(CLng(2147483647.4), 2147483647);
    EXPECT_EQ(CLng(-2147483648.5), -2147483648);  // half to even stays inside
}

// Text is accepted as a boolean if it is a truth word in either case or a number, so "0" is False
// while "yes" is a type mismatch.
TEST(Convert, BooleansAndDoubles) {
    EXPECT_TRUE(CBool(u"True"));
    EXPECT_FALSE(CBool(u"false"));
    EXPECT_TRUE(CBool(int32_t{7}));
    EXPECT_FALSE(CBool(u"0"));
    EXPECT_EQ(test_support::error_number_of([] { CBool(u"yes"); }), err::TypeMismatch);
    EXPECT_DOUBLE_EQ(CDbl(u"1.5E3"), 1500.0);
    EXPECT_DOUBLE_EQ(CDbl(u"-0.25"), -0.25);
}

// Numeric dates are read day first, so "5/3/2004" is 5 March. Month names may be short or full and
// in lower case.
TEST(Convert, DatesInTheAcceptedForms) {
    const Date want = make_date({2004, 3, 5});
    for (const char16_t* text : {u"2004-03-05", u"05/03/2004", u"5/3/2004", u"05 Mar 2004", u"5 march 2004"})
        EXPECT_EQ(CDate(text).serial, want.serial) << automation::to_utf8(text);
    EXPECT_EQ(CDate(u"2004-03-05 10:30").serial, make_date({2004, 3, 5, 10, 30}).serial);
    // Day 0 is 30 December 1899, which makes 1 January 1900 day 2.
    EXPECT_EQ(make_date({1899, 12, 30}).serial, 0);
    EXPECT_EQ(make_date({1900, 1, 1}).serial, 2);
    // A day that the month does not have is refused and does not roll over into March.
    EXPECT_EQ(test_support::error_number_of([] { CDate(u"31/02/2004"); }), err::TypeMismatch);
    EXPECT_EQ(format_iso(make_date({2026, 12, 22, 8, 5, 1})), "2026-12-22T08:05:01");
}

TEST(Convert, TypeNames) {
    EXPECT_EQ(TypeName(Variant()), u"Empty");
    EXPECT_EQ(TypeName(Variant::null()), u"Null");
    // The name follows the stored width: 16 bits are an Integer and 32 bits a Long, even for the
    // same value.
    EXPECT_EQ(TypeName(int16_t{1}), u"Integer");
    EXPECT_EQ(TypeName(int32_t{1}), u"Long");
    EXPECT_EQ(TypeName(uint8_t{1}), u"Byte");
    EXPECT_EQ(TypeName(u"x"), u"String");
    EXPECT_EQ(TypeName(make_date({2000, 1, 1})), u"Date");
}

// Null and empty text simply answer False here, whereas converting Null with CLng raises an error.
TEST(Convert, IsNumeric) {
    EXPECT_TRUE(IsNumeric(u" 12.5 "));
    EXPECT_TRUE(IsNumeric(int32_t{3}));
    EXPECT_FALSE(IsNumeric(u"12a"));
    EXPECT_FALSE(IsNumeric(u""));
    EXPECT_FALSE(IsNumeric(Variant::null()));
}
