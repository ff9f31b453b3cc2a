/*
 * Checks a card number's form against the rules of the given card type, and its expiry against
 * today's date. The number is reduced to its digits, then prefix, length, checksum and expiry are
 * tested independently, each failure adding a bit to flags, so the reply can name several problems
 * at once. No bit set gives "True".
 */
#include "utilities/card_check.h"

#include <array>
#include <string_view>

#include "automation/convert.h"
#include "shared/checks.h"
#include "shared/text_helpers.h"
#include "utilities/argument_error.h"

namespace utilities {

namespace {

struct CardType {
    std::u16string_view type, lengths, prefixes;  // lists separated by ";"
};

// "SW" accepts every prefix; "O" is not checked at all.
constexpr std::array<CardType, 9> kCardTypes{{
    {u"V", u"13;16", u"4"},
    {u"DE", u"13;16", u"4"},
    {u"M", u"16", u"51;52;53;54;55"},
    {u"A", u"15", u"34;37"},
    {u"C", u"14", u"300;301;302;303;304;305;36;38"},
    {u"D", u"16", u"6011"},
    {u"E", u"15", u"2014;2149"},
    {u"J", u"15;16", u"3;2131;1800"},
    {u"SW", u"16;18;19", u""},
}};

// Each value is a single bit so that failures can be combined. A new one needs an entry in
// kMessages, or a failure with it alone leaves problems empty and substr(1) throws.
enum Flag : int16_t { WrongType = 1, WrongLength = 2, WrongChecksum = 4, UnknownType = 8, BadExpiry = 16 };

constexpr std::array<std::pair<int16_t, std::u16string_view>, 5> kMessages{{
    {WrongType, u"Wrong card type"},
    {WrongLength, u"Wrong length"},
    {WrongChecksum, u"Wrong checksum"},
    {UnknownType, u"Unknown cardtype"},
    {BadExpiry, u"Invalid expiry date"},
}};

// An empty list matches nothing, so an unknown type, whose rules stay empty, is reported as wrong
// type and wrong length too.
template <class Fn>
bool any_in_list(std::u16string_view list, Fn&& matches) {
    while (!list.empty()) {
        size_t end = list.find(u';');
        if (matches(list.substr(0, end))) return true;
        if (end == std::u16string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return false;
}

// Counts from the right, doubling every second digit and taking 9 off results above 9. "18" gives
// 8 + 2 = 10 and passes; no digits give 0 and pass too, leaving the length test to refuse them.
bool luhn_passes(std::u16string_view digits) {
    int64_t sum = 0;
    bool doubled = false;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, doubled = !doubled) {
        int d = *it - u'0';
        if (doubled) d = d * 2 > 9 ? d * 2 - 9 : d * 2;
        sum += d;
    }
    return sum % 10 == 0;
}

// Exp_Month and Exp_Year are the third and fourth arguments of fCheckCC.
constexpr Argument kExpMonth = 2, kExpYear = 3;

int16_t expiry_part(const std::u16string& text, Argument argument) {
    return for_argument(argument, [&] { return automation::CInt(automation::Variant(text)); });
}

bool expiry_passes(const std::u16string& month_text, const std::u16string& year_text) {
    if (year_text.empty() || month_text.empty()) return false;
    // An error from the conversion is raised for its argument instead of setting BadExpiry; the
    // year is converted first.
    int16_t year = expiry_part(year_text, kExpYear);
    int16_t month = expiry_part(month_text, kExpMonth);
    if (month < 1 || month > 12) return false;
    auto today = automation::date_parts(automation::Now());
    // The current month still passes. The year is compared as given, with no century added.
    return year > today.year || (year == today.year && month >= today.month);
}

}  // namespace

std::u16string cccheck::fCheckCC(const std::u16string& ccnumber, const std::u16string& cctype,
                                 std::u16string& Exp_Month, std::u16string& Exp_Year) {
    const std::u16string type = automation::UCase(cctype);
    if (type == u"O") return u"True";
    CardType rules{};
    for (const auto& t : kCardTypes)
        if (t.type == type) rules = t;
    const std::u16string digits = shared::DigitsOnly(ccnumber);
    const std::u16string length = automation::decimal(static_cast<int64_t>(digits.size()));

    int16_t flags = 0;
    if (type != u"SW" && !any_in_list(rules.prefixes, [&](auto p) { return digits.starts_with(p); }))
        flags |= WrongType;
    if (!any_in_list(rules.lengths, [&](auto l) { return l == length; })) flags |= WrongLength;
    if (!luhn_passes(digits)) flags |= WrongChecksum;
    if (rules.lengths.empty()) flags |= UnknownType;
    if (!expiry_passes(Exp_Month, Exp_Year)) flags |= BadExpiry;

    if (flags == 0) return u"True";
    std::u16string problems;
    for (const auto& [flag, message] : kMessages)
        if (shared::BitIsSet(flags, flag)) problems += u";" + std::u16string(message);
    // Drops the leading ";": flags 6 gives "Wrong length;Wrong checksum".
    return problems.substr(1);
}

}  // namespace utilities
