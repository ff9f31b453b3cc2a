// Weekly codes (Codes): a four-character code that stays the same for a calendar week, and the map
// from numbers to printable characters it is made with.
#pragma once

#include "automation/variant.h"

namespace utilities {

// The week of the year as the site counts it: weeks start on Sunday and week 1 holds 1 January.
int week_of_year(int year, int month, int day);

// The code of the week holding the given date.
std::u16string code_of_week(int year, int month, int day);

class Codes {
public:
    automation::Variant GetCodes();
    // code becomes the printable character code it maps to; the result is that character.
    automation::Variant modCode(automation::Variant& code);
};

}  // namespace utilities
