#include "utilities/codes.h"

#include <chrono>
#include <cmath>

#include "automation/convert.h"
#include "automation/strings.h"

namespace utilities {

namespace {

// The fixed values of the code are this implementation's own choice; codes made elsewhere with other
// values do not match these. The week number is combined as (yy * 100 + week) * multiplier + offset.
constexpr int32_t kWeekMultiplier = 7919;
constexpr int32_t kWeekOffset = 104729;
// 1-based positions of the four two-digit groups in the decimal text of the number's base-10
// logarithm ("6.8123456789..."), in the order their characters make the code.
constexpr size_t kGroupPositions[] = {7, 3, 9, 5};
// modCode: the offset added, and the amount taken off a sum above the printable range (33 to 126).
constexpr int32_t kCharacterOffset = 40;
constexpr int32_t kLastPrintable = 126;
constexpr int32_t kWrap = 94;

int32_t map_to_printable(int32_t n) {
    n += kCharacterOffset;
    if (n > kLastPrintable) n -= kWrap;
    return n;
}

}  // namespace

int week_of_year(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days date = year_month_day{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    const sys_days first = year_month_day{std::chrono::year(year), January, std::chrono::day(1)};
    const int first_weekday = static_cast<int>(weekday(first).c_encoding());  // Sunday = 0
    return static_cast<int>(((date - first).count() + first_weekday) / 7) + 1;
}

std::u16string code_of_week(int year, int month, int day) {
    const int32_t number = ((year % 100) * 100 + week_of_year(year, month, day)) * kWeekMultiplier + kWeekOffset;
    std::u16string digits = automation::format_double(std::log10(static_cast<double>(number)));
    std::u16string code;
    for (size_t position : kGroupPositions) {
        std::u16string group = automation::Mid(digits, position, 2);
        group.resize(2, u'0');  // a shorter text counts as ending in zeros
        code.push_back(automation::Chr(map_to_printable((group[0] - u'0') * 10 + (group[1] - u'0'))));
    }
    return code;
}

automation::Variant Codes::GetCodes() {
    automation::DateParts today = automation::date_parts(automation::Now());
    return automation::Variant(code_of_week(today.year, today.month, today.day));
}

automation::Variant Codes::modCode(automation::Variant& code) {
    const int32_t mapped = map_to_printable(automation::CLng(code));
    code = automation::Variant(mapped);
    return automation::Variant(std::u16string(1, automation::Chr(mapped)));
}

}  // namespace utilities
