/*
 * Converts between date values and the fixed 23-character text the databases keep. Writing splits
 * a serial into whole days and milliseconds of the day. Reading tries the exact stored form first,
 * then an ISO-like text rebuilt into that form, and last the regional parser. Normalising is a
 * read followed by a write.
 */
#include "database/datetime_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "automation/convert.h"
#include "automation/strings.h"

namespace db {

using automation::Date;

std::u16string format_stored_datetime(Date date) {
    // Whole days and the milliseconds of the day, rounded once so 23:59:59.9996 carries over.
    const double whole = std::floor(date.serial);
    int64_t ms = std::llround((date.serial - whole) * 86400000.0);
    double day = whole;
    if (ms >= 86400000) {
        ms -= 86400000;
        day += 1;
    }
    // The calendar fields are taken from the day after any carry, so the date matches the time
    // printed beside it.
    const automation::DateParts p = automation::date_parts(Date{day});
    char buf[40];
    // For example 45296789 ms gives 12 hours, 754 % 60 = 34 minutes, 45296 % 60 = 56 seconds and
    // 789 ms: "12:34:56.789".
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day,
                  static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
                  static_cast<int>(ms % 1000));
    return automation::ascii(buf);
}

namespace {

// Accepts ASCII digits alone, so a sign or a space fails. On false, out may hold a partial number
// and must not be used.
bool digits(std::u16string_view s, size_t at, size_t count, int& out) {
    if (at + count > s.size()) return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (s[i] < u'0' || s[i] > u'9') return false;
        out = out * 10 + (s[i] - u'0');
    }
    return true;
}

// "yyyy-mm-dd hh:nn:ss.fff" exactly, the form every write produces; the fast path of reads.
std::optional<Date> parse_stored(std::u16string_view s) {
    int y, mo, d, h, mi, se, ms;
    if (s.size() != 23 || s[4] != u'-' || s[7] != u'-' || s[10] != u' ' || s[13] != u':' || s[16] != u':' ||
        s[19] != u'.')
        return std::nullopt;
    if (!digits(s, 0, 4, y) || !digits(s, 5, 2, mo) || !digits(s, 8, 2, d) || !digits(s, 11, 2, h) ||
        !digits(s, 14, 2, mi) || !digits(s, 17, 2, se) || !digits(s, 20, 3, ms))
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || se > 59) return std::nullopt;
    Date day = automation::make_date({y, mo, d, 0, 0, 0});
    if (automation::date_parts(day).day != d) return std::nullopt;  // 31 April and the like
    const double fraction = (h * 3600000.0 + mi * 60000.0 + se * 1000.0 + ms) / 86400000.0;
    return Date{day.serial >= 0 ? day.serial + fraction : day.serial - fraction};
}

}  // namespace

std::optional<Date> parse_datetime_text(std::u16string_view text) {
    if (auto d = parse_stored(text)) return d;
    // The ISO form with "T" between date and time, or with any number of fraction digits (rounded
    // to the millisecond, as the columns keep it).
    if (text.size() >= 19 && (text[10] == u'T' || text[10] == u' ') && text[4] == u'-' && text[7] == u'-') {
        // Rebuilds the 23-character form and sends it through parse_stored, so its range and
        // calendar checks hold for this form too.
        std::u16string stored(text.substr(0, 19));
        stored[10] = u' ';
        int ms = 0;
        bool whole = text.size() == 19;
        if (text.size() > 20 && text[19] == u'.') {
            std::u16string_view fraction = text.substr(20);
            // Anything but digits after the point, such as a closing "Z", clears whole and leaves
            // the text to the regional parser.
            whole = !fraction.empty() && fraction.find_first_not_of(u"0123456789") == std::u16string_view::npos;
            double f = 0, scale = 0.1;
            // Each digit weighs a tenth of the one before: "25" gives 0.2 + 0.05, so 250 ms. With
            // other characters the sum is meaningless, but whole is then false and it is not used.
            for (char16_t c : fraction) f += (c - u'0') * scale, scale /= 10;
            ms = static_cast<int>(std::lround(f * 1000));
        }
        if (whole) {
            char buffer[16];
            // A fraction such as ".9996" rounds to 1000, which would need four digits; it is held
            // at 999 and does not carry into the next second.
            std::snprintf(buffer, sizeof buffer, ".%03d", std::clamp(ms, 0, 999));
            if (auto d = parse_stored(stored + automation::ascii(buffer))) return d;
        }
    }
    return automation::parse_date(text);
}

std::optional<std::u16string> normalise_datetime_text(std::u16string_view text) {
    auto d = parse_datetime_text(text);
    if (!d) return std::nullopt;
    return format_stored_datetime(*d);
}

}  // namespace db
