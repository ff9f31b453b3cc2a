/*
 * Checks fCheckCC of the cccheck class, called by name with card number, card type, expiry month
 * and year. The answer is the text True or the list of failed checks joined by semicolons, while
 * arguments that cannot be converted raise platform errors instead. Expiry cases are worked out
 * from the current date, so they hold whenever the tests run.
 */
#include <gtest/gtest.h>

#include "automation/convert.h"
#include "automation/strings.h"
#include "support/late_bound.h"

using namespace test_support;

namespace {

std::u16string check(const std::u16string& number, const std::u16string& type, const std::u16string& month,
                     const std::u16string& year) {
    return call_member(u"cccheck", u"fCheckCC", {Variant(number), Variant(type), Variant(month), Variant(year)})
        .as_string();
}

struct Today {
    int year, month;
};
// Uses the library's own clock and date parts, so the expected dates come from the same source as
// other library dates.
Today today() {
    auto p = automation::date_parts(automation::Now());
    return {p.year, p.month};
}
std::u16string dec(int n) {
    return automation::decimal(n);
}

}  // namespace

TEST(cccheck, CardRules) {
    // An expiry in December of next year is still ahead, so only the number and the type decide
    // the results in this table.
    const std::u16string next_year = dec(today().year + 1);
    // The table also fixes the order of the messages: card type before length, and length before
    // checksum or unknown type. Case, blanks and hyphens do not matter. For 4111111111111111 the
    // Luhn sum is 8 + 7 x 2 + 8 = 30, a multiple of ten; ending in 2 instead makes it 31 and
    // fails.
    struct Case {
        const char16_t *number, *type, *expected;
    } cases[] = {
        {u"4111111111111111", u"v", u"True"},
        {u"4111 1111-1111 1111", u"V", u"True"},
        {u"4111111111111111", u"DE", u"True"},
        {u"4111111111111112", u"V", u"Wrong checksum"},
        {u"510000000000003", u"M", u"Wrong length"},
        {u"5100000000000008", u"m", u"True"},
        {u"341111111111111", u"A", u"True"},
        {u"6011000000000004", u"D", u"True"},
        {u"1234567890123452", u"SW", u"True"},  // every prefix is accepted
        {u"123456789012345", u"SW", u"Wrong length;Wrong checksum"},
        {u"6011000000000004", u"V", u"Wrong card type"},
        {u"not a number at all", u"O", u"True"},
        {u"4111111111111111", u"X", u"Wrong card type;Wrong length;Unknown cardtype"},
        {u"", u"J", u"Wrong card type;Wrong length"},  // an empty number passes the Luhn test
    };
    for (const auto& c : cases)
        EXPECT_EQ(check(c.number, c.type, u"12", next_year), c.expected)
            << automation::to_utf8(c.number) << " " << automation::to_utf8(c.type);
}

TEST(cccheck, ExpiryDates) {
    const Today t = today();
    // This number passes the type, length and checksum tests for V, so any message comes from the
    // expiry date.
    const std::u16string visa = u"4111111111111111";
    EXPECT_EQ(check(visa, u"V", dec(t.month), dec(t.year)), u"True");  // expires this month
    EXPECT_EQ(check(visa, u"V", u"1", dec(t.year + 1)), u"True");
    // In January the previous month belongs to last year, which the next check covers.
    if (t.month > 1) {
        EXPECT_EQ(check(visa, u"V", dec(t.month - 1), dec(t.year)), u"Invalid expiry date");
    }
    EXPECT_EQ(check(visa, u"V", u"12", dec(t.year - 1)), u"Invalid expiry date");
    EXPECT_EQ(check(visa, u"V", u"12", u"30"), u"Invalid expiry date");  // a two-digit year is long past
    EXPECT_EQ(check(visa, u"V", u"", dec(t.year + 1)), u"Invalid expiry date");
    EXPECT_EQ(check(visa, u"V", u"13", dec(t.year + 1)), u"Invalid expiry date");
    EXPECT_EQ(check(visa, u"V", u"0", dec(t.year + 1)), u"Invalid expiry date");
    // Several faults are reported together, with the expiry date last.
    EXPECT_EQ(check(u"", u"ZZ", u"", u""), u"Wrong card type;Wrong length;Unknown cardtype;Invalid expiry date");
}

// Blank or out-of-range months are ordinary answers, but text that is no number, or a number too
// large, raises an error whose description names class, method and argument.
TEST(cccheck, BadExpiryTextsAreErrorsNamingTheArgument) {
    struct Case {
        const char16_t *month, *year;
        int number;
        const char16_t* named;
    } cases[] = {
        {u"ab", u"2030", automation::err::TypeMismatch, u"argument Exp_Month"},
        {u"12:30", u"2030", automation::err::TypeMismatch, u"argument Exp_Month"},  // a time is not a number
        {u"12", u"99999", automation::err::Overflow, u"argument Exp_Year"},
    };
    for (const auto& c : cases) {
        Failure f = call_failure(u"cccheck", u"fCheckCC",
                                 {Variant(u"4111111111111111"), Variant(u"V"), Variant(c.month), Variant(c.year)});
        EXPECT_EQ(f.number, c.number);
        EXPECT_TRUE(mentions(f.description, std::u16string(u"cccheck.fCheckCC: ") + c.named))
            << automation::to_utf8(f.description);
    }
    // Numbers are accepted as well as texts, and 9999 is still a valid year where 99999 overflows.
    // The result is the string True, not a Boolean.
    std::vector<Variant> args{Variant(u"4111111111111111"), Variant(u"V"), Variant(int32_t{12}),
                              Variant(int32_t{9999})};
    EXPECT_EQ(call_member(u"cccheck", u"fCheckCC", args), Variant(u"True"));
    EXPECT_EQ(
        call_failure(u"cccheck", u"fCheckCC", {Variant::null(), Variant(u"V"), Variant(u"1"), Variant(u"2030")}).number,
        automation::err::InvalidUseOfNull);
    // The count is checked as an error of its own: three arguments do not give a list of failed
    // card checks.
    EXPECT_EQ(call_failure(u"cccheck", u"fCheckCC", {Variant(u"4"), Variant(u"V"), Variant(u"1")}).number,
              automation::err::WrongArgumentCount);
}
