// Dates as the platform keeps them (a Date is days since 1899-12-30, the time of day its fraction),
// read and written in the English (United Kingdom) regional settings.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "automation/variant.h"

namespace automation {

struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
};
Date make_date(const DateParts& p);
DateParts date_parts(Date d);
Date Now();
std::optional<Date> parse_date(std::u16string_view text);
// "dd/mm/yyyy", "hh:nn:ss" or "dd/mm/yyyy hh:nn:ss" as CStr writes dates.
std::u16string format_date(Date d);
// "yyyy-mm-ddThh:nn:ss" (sep 'T') or "yyyy-mm-dd hh:nn:ss".
std::string format_iso(Date d, char separator = 'T');

}  // namespace automation
