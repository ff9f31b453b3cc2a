/*
 * Turns calendar dates and times into the platform's date serial and back, and reads and writes
 * their texts. A serial counts days from 30 December 1899, with the time of day as a fraction, so
 * 38051.25 is 5 March 2004 06:00. Texts pass through parse_date, where a Reader steps over the
 * characters and make_date joins the parts found. The two formatters go the other way and take
 * their fields from date_parts. The day arithmetic counts from 1970, and kEpochOffset shifts
 * between the two counts.
 */
#include "automation/dates.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "automation/strings.h"

namespace automation {

namespace {

// Days from 1970-01-01 to a civil date and back (proleptic Gregorian).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the last months of the year before, which puts the leap day at
    // the very end of a year and out of the month sum.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 gives the days before a month: 31 for April, 61
    // for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civil_from_days(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

constexpr int64_t kEpochOffset = 25569;  // days from 1899-12-30 to 1970-01-01

bool valid_date(int y, int m, int d) {
    if (y < 100 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int limit = days[m - 1] + (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0));
    return d <= limit;
}

// A small reader over the date texts the converter accepts.
struct Reader {
    std::u16string_view s;
    size_t i = 0;
    bool done() const { return i >= s.size(); }
    // Takes as many digits as allowed and puts the position back when there are too few. Steps
    // that succeeded earlier are not undone, so a caller that fails halfway through a pattern must
    // restore the position itself.
    bool number(int& out, size_t min_digits, size_t max_digits) {
        size_t start = i;
        int64_t value = 0;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9' && i - start < max_digits)
            value = value * 10 + (s[i++] - u'0');
        if (i - start < min_digits) {
            i = start;
            return false;
        }
        out = static_cast<int>(value);
        return true;
    }
    bool literal(char16_t c) {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    void blanks() {
        while (i < s.size() && s[i] == u' ') ++i;
    }
};

bool read_time(Reader& r, DateParts& p) {
    if (!r.number(p.hour, 1, 2) || !r.literal(u':') || !r.number(p.minute, 2, 2)) return false;
    if (r.literal(u':')) {
        if (!r.number(p.second, 2, 2)) return false;
        // A fraction of a second must have one to seven digits and is then dropped: "9:05:07.250"
        // gives 9:05:07.
        if (r.literal(u'.')) {
            int ms;
            if (!r.number(ms, 1, 7)) return false;
        }
    }
    return p.hour < 24 && p.minute < 60 && p.second < 60;
}

int month_from_name(std::u16string_view name) {
    static const char* const names[] = {"january", "february", "march",     "april",   "may",      "june",
                                        "july",    "august",   "september", "october", "november", "december"};
    std::u16string lower = LCase(name);
    for (int m = 0; m < 12; ++m) {
        std::u16string full = ascii(names[m]);
        if (lower == full || (lower.size() == 3 && full.compare(0, 3, lower) == 0) || (lower == u"sept" && m == 8))
            return m + 1;
    }
    return 0;
}

}  // namespace

Date make_date(const DateParts& p) {
    double days = static_cast<double>(
        days_from_civil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) + kEpochOffset);
    double time = (p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0;
    // Before the epoch the fraction still counts forward from midnight.
    return Date{days >= 0 ? days + time : days - time};
}

DateParts date_parts(Date d) {
    // Whole and fraction are split toward zero to match make_date: -1.25 is day -1 at 06:00, so 29
    // December 1899.
    double whole = std::trunc(d.serial);
    double fraction = std::fabs(d.serial - whole);
    // A second is no exact binary fraction, so the count is rounded; cutting it off could lose a
    // second that make_date put in.
    int64_t seconds = std::llround(fraction * 86400.0);
    int64_t day = static_cast<int64_t>(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        day += d.serial >= 0 ? 1 : -1;
    }
    DateParts p;
    civil_from_days(day - kEpochOffset, p.year, p.month, p.day);
    p.hour = static_cast<int>(seconds / 3600);
    p.minute = static_cast<int>(seconds / 60 % 60);
    p.second = static_cast<int>(seconds % 60);
    return p;
}

Date Now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return make_date(
        {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
}

std::optional<Date> parse_date(std::u16string_view text) {
    Reader r{rtrim_view(ltrim_view(text))};
    if (r.s.empty()) return std::nullopt;
    DateParts p;
    bool has_date = false;
    size_t start = r.i;
    int a, b, c;
    // The forms are tried in turn, each from the same start. The four-digit minimum keeps
    // day-first texts out of this branch, and "05/03/2004" is then read by the next one as 5
    // March.
    if (r.number(a, 4, 4) && r.literal(u'-') && r.number(b, 1, 2) && r.literal(u'-') && r.number(c, 1, 2)) {
        p.year = a, p.month = b, p.day = c, has_date = true;  // yyyy-mm-dd
    } else if ((r.i = start,
                r.number(a, 1, 2) && r.literal(u'/') && r.number(b, 1, 2) && r.literal(u'/') && r.number(c, 4, 4))) {
        p.day = a, p.month = b, p.year = c, has_date = true;  // dd/mm/yyyy
    } else if ((r.i = start, r.number(a, 1, 2))) {
        r.blanks();
        size_t name_start = r.i;
        while (!r.done() && ((r.s[r.i] >= u'a' && r.s[r.i] <= u'z') || (r.s[r.i] >= u'A' && r.s[r.i] <= u'Z'))) ++r.i;
        int month = r.i > name_start ? month_from_name(r.s.substr(name_start, r.i - name_start)) : 0;
        r.blanks();
        if (month && r.number(c, 4, 4)) {
            p.day = a, p.month = month, p.year = c, has_date = true;  // d mmm yyyy
        } else {
            r.i = start;
        }
    }
    // A date that fits a form but not the calendar ends the search: "30/02/2004" is refused, with
    // no try at another form.
    if (has_date && !valid_date(p.year, p.month, p.day)) return std::nullopt;
    if (has_date) {
        if (r.done()) return make_date(p);
        if (!r.literal(u'T')) {
            if (!r.literal(u' ')) return std::nullopt;
            r.blanks();
        }
    } else {
        // No date was found, so digits tried as a day are read again as the hour, as in "12:30".
        r.i = start;
    }
    if (!read_time(r, p) || !r.done()) return std::nullopt;
    if (!has_date) return Date{(p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0};
    return make_date(p);
}

std::u16string format_date(Date d) {
    DateParts p = date_parts(d);
    char buf[40];
    bool has_time = p.hour || p.minute || p.second;
    // A serial within day 0 that has a time counts as a bare time: 0.25 gives "06:00:00", while 0
    // gives "30/12/1899".
    bool time_only = d.serial >= 0 && d.serial < 1 && has_time;
    if (time_only)
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", p.hour, p.minute, p.second);
    else if (!has_time)
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", p.day, p.month, p.year);
    else
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", p.day, p.month, p.year, p.hour, p.minute,
                      p.second);
    return ascii(buf);
}

// Writes the time even at midnight, unlike format_date: 38051 with separator 'T' gives
// "2004-03-05T00:00:00".
std::string format_iso(Date d, char separator) {
    DateParts p = date_parts(d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d%c%02d:%02d:%02d", p.year, p.month, p.day, separator, p.hour,
                  p.minute, p.second);
    return buf;
}

}  // namespace automation
