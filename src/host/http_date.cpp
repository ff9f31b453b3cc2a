#include "host/http_date.h"

#include <array>
#include <cstdio>

namespace host {

namespace {

constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

int month_of(std::string_view name) {
    for (size_t i = 0; i < kMonths.size(); ++i)
        if (name == kMonths[i]) return static_cast<int>(i);
    return -1;
}

// Reads exactly `digits` digits at text[at] into value.
bool number(std::string_view text, size_t& at, size_t digits, int& value) {
    if (at + digits > text.size()) return false;
    value = 0;
    for (size_t i = 0; i < digits; ++i) {
        char c = text[at + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    at += digits;
    return true;
}

bool literal(std::string_view text, size_t& at, std::string_view expected) {
    if (text.substr(at, expected.size()) != expected) return false;
    at += expected.size();
    return true;
}

// "HH:MM:SS" at text[at].
bool clock_time(std::string_view text, size_t& at, std::tm& tm) {
    return number(text, at, 2, tm.tm_hour) && literal(text, at, ":") && number(text, at, 2, tm.tm_min) &&
           literal(text, at, ":") && number(text, at, 2, tm.tm_sec);
}

bool month(std::string_view text, size_t& at, std::tm& tm) {
    tm.tm_mon = month_of(text.substr(at, 3));
    at += 3;
    return tm.tm_mon >= 0;
}

}  // namespace

std::string http_date(std::time_t when) {
    std::tm tm{};
    gmtime_r(&when, &tm);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[static_cast<size_t>(tm.tm_wday)],
                  tm.tm_mday, kMonths[static_cast<size_t>(tm.tm_mon)], tm.tm_year + 1900, tm.tm_hour, tm.tm_min,
                  tm.tm_sec);
    return text;
}

std::optional<std::time_t> parse_http_date(std::string_view text) {
    std::tm tm{};
    size_t comma = text.find(',');
    size_t at = 0;
    bool ok = false;
    int year = 0;
    if (comma == 3) {  // Sun, 06 Nov 1994 08:49:37 GMT
        at = 4;
        ok = text.size() == 29 && literal(text, at, " ") && number(text, at, 2, tm.tm_mday) && literal(text, at, " ") &&
             month(text, at, tm) && literal(text, at, " ") && number(text, at, 4, year) && literal(text, at, " ") &&
             clock_time(text, at, tm) && literal(text, at, " GMT");
    } else if (comma != std::string_view::npos && comma > 3) {  // Sunday, 06-Nov-94 08:49:37 GMT
        at = comma + 1;
        ok = literal(text, at, " ") && number(text, at, 2, tm.tm_mday) && literal(text, at, "-") &&
             month(text, at, tm) && literal(text, at, "-") && number(text, at, 2, year) && literal(text, at, " ") &&
             clock_time(text, at, tm) && literal(text, at, " GMT") && at == text.size();
        year += year < 70 ? 2000 : 1900;
    } else if (text.size() == 24) {  // Sun Nov  6 08:49:37 1994
        at = 4;
        ok = month(text, at, tm) && literal(text, at, " ");
        if (ok && text[at] == ' ') {  // a day below 10 is led by a blank
            ++at;
            ok = number(text, at, 1, tm.tm_mday);
        } else {
            ok = ok && number(text, at, 2, tm.tm_mday);
        }
        ok = ok && literal(text, at, " ") && clock_time(text, at, tm) && literal(text, at, " ") &&
             number(text, at, 4, year);
    }
    if (!ok || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 || tm.tm_min > 59 || tm.tm_sec > 60)
        return std::nullopt;
    tm.tm_year = year - 1900;
    return timegm(&tm);
}

}  // namespace host
