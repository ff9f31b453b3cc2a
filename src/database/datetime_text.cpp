#include "database/datetime_text.h"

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
    const automation::DateParts p = automation::date_parts(Date{day});
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day,
                  static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
                  static_cast<int>(ms % 1000));
    return automation::ascii(buf);
}

namespace {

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
    // The stored form with fewer fraction digits, or none.
    const auto dot = text.find(u'.');
    if (dot == 19 && text.size() > 20 && text.size() < 23) {
        std::u16string padded(text);
        padded.append(23 - text.size(), u'0');
        if (auto d = parse_stored(padded)) return d;
    }
    return automation::parse_date(text);
}

std::optional<std::u16string> normalise_datetime_text(std::u16string_view text) {
    auto d = parse_datetime_text(text);
    if (!d) return std::nullopt;
    return format_stored_datetime(*d);
}

}  // namespace db
