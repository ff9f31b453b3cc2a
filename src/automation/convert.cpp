#include "automation/convert.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

#include "automation/dispatch.h"
#include "automation/error.h"
#include "automation/strings.h"

namespace automation {

namespace {

[[noreturn]] void mismatch(const Variant& v, const char16_t* target) {
    raise(err::TypeMismatch, u"cannot convert " + VarTypeName(v.type()) + u" to " + target);
}

// A text that does not read as the wanted value, quoted in the message up to 60 characters.
[[noreturn]] void text_mismatch(const std::u16string& text, const char16_t* is_not) {
    raise(err::TypeMismatch, u"\"" + Left(text, 60) + u"\" is not " + is_not);
}

Variant default_value(const Object& o) {
    if (!o) raise(err::ObjectNotSet);
    return o->Invoke(u"", CallKind::PropertyGet, {});
}

int64_t round_half_even(double d, const char16_t* target) {
    if (std::isnan(d)) raise(err::Overflow, std::u16string(u"NaN has no ") + target + u" value");
    double r = std::nearbyint(d);  // the default rounding mode rounds half to even
    // A 64-bit integer holds -2^63 up to 2^63 exclusive; both edges are exact doubles, so the test is
    // exact, and no value outside reaches the cast.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (!(r >= -kTwoTo63 && r < kTwoTo63))
        raise(err::Overflow, format_double(d) + u" is outside the " + target + u" range");
    return static_cast<int64_t>(r);
}

// Numbers of every numeric type, with texts read as numbers; Null raises 94, Empty is 0.
double numeric_value(const Variant& v, const char16_t* target) {
    switch (v.type()) {
        case VarType::Empty: return 0;
        case VarType::Null: raise(err::InvalidUseOfNull);
        case VarType::Boolean: return v.as_bool() ? -1 : 0;
        case VarType::Byte: return v.as_byte();
        case VarType::Integer: return v.as_integer();
        case VarType::Long: return v.as_long();
        case VarType::Double: return v.as_double();
        case VarType::Date: return v.as_date().serial;
        case VarType::String: {
            // A text that reads as a date is not a number: the platform refuses "2004-03-05" or "12:30" here.
            if (auto n = parse_number(v.as_string())) return *n;
            text_mismatch(v.as_string(), u"a number");
        }
        case VarType::Object: return numeric_value(default_value(v.as_object()), target);
        case VarType::Missing: break;
    }
    mismatch(v, target);
}

// Days from 1970-01-01 to a civil date and back (proleptic Gregorian).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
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

std::u16string VarTypeName(VarType t) {
    switch (t) {
        case VarType::Empty: return u"Empty";
        case VarType::Null: return u"Null";
        case VarType::Boolean: return u"Boolean";
        case VarType::Byte: return u"Byte";
        case VarType::Integer: return u"Integer";
        case VarType::Long: return u"Long";
        case VarType::Double: return u"Double";
        case VarType::Date: return u"Date";
        case VarType::String: return u"String";
        case VarType::Object: return u"Object";
        case VarType::Missing: return u"Error";
    }
    return u"Unknown";
}

std::u16string TypeName(const Variant& v) {
    if (v.is_object()) return v.as_object() ? v.as_object()->ClassName() : u"Nothing";
    return VarTypeName(v.type());
}

std::optional<double> parse_number(std::u16string_view text) {
    std::u16string_view t = rtrim_view(ltrim_view(text));
    if (t.empty()) return std::nullopt;
    if (t.size() > 2 && t[0] == u'&' && (t[1] == u'H' || t[1] == u'h' || t[1] == u'O' || t[1] == u'o')) {
        int base = (t[1] == u'H' || t[1] == u'h') ? 16 : 8;
        uint64_t value = 0;
        for (size_t i = 2; i < t.size(); ++i) {
            int digit = hex_digit_value(t[i]);
            if (digit < 0 || digit >= base || value > 0xFFFFFFFFull) return std::nullopt;
            value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
        }
        // Up to four hex digits read as a 16-bit value, more as 32-bit, as the platform does.
        if (t.size() - 2 <= 4 && base == 16 && value > 0x7FFF && value <= 0xFFFF) return double(int16_t(value));
        if (value > 0x7FFFFFFF && value <= 0xFFFFFFFF) return double(int32_t(uint32_t(value)));
        return double(value);
    }
    std::string ascii_form;
    size_t i = 0;
    if (t[i] == u'+' || t[i] == u'-') ascii_form += char(t[i++]);
    bool digits = false, point = false;
    for (; i < t.size(); ++i) {
        char16_t c = t[i];
        if (c >= u'0' && c <= u'9') {
            ascii_form += char(c);
            digits = true;
        } else if (c == u',' && digits && !point)
            continue;  // thousands separator
        else if (c == u'.' && !point) {
            ascii_form += '.';
            point = true;
        } else
            break;
    }
    if (!digits) return std::nullopt;
    if (i < t.size() && (t[i] == u'E' || t[i] == u'e' || t[i] == u'D' || t[i] == u'd')) {
        std::string exponent = "e";
        size_t j = i + 1;
        if (j < t.size() && (t[j] == u'+' || t[j] == u'-')) exponent += char(t[j++]);
        size_t first = j;
        while (j < t.size() && t[j] >= u'0' && t[j] <= u'9') exponent += char(t[j++]);
        if (j == first) return std::nullopt;
        ascii_form += exponent;
        i = j;
    }
    if (i != t.size()) return std::nullopt;
    double value = std::strtod(ascii_form.c_str(), nullptr);
    if (std::isinf(value)) return std::nullopt;
    return value;
}

bool IsNumeric(const Variant& v) {
    switch (v.type()) {
        case VarType::Empty:
        case VarType::Boolean:
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
        case VarType::Double: return true;
        case VarType::String: return parse_number(v.as_string()).has_value();
        default: return false;
    }
}

std::u16string format_double(double d) {
    if (std::isnan(d)) return u"NaN";
    if (std::isinf(d)) return d > 0 ? u"Infinity" : u"-Infinity";
    if (d == 0) return u"0";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15G", d);
    std::string s = buf;
    // The platform writes exponents without leading zeros beyond two digits: 1E+20, 1E-05.
    if (auto e = s.find('E'); e != std::string::npos) {
        std::string mantissa = s.substr(0, e), exponent = s.substr(e + 1);
        char sign = exponent[0];
        std::string digits = exponent.substr(1);
        while (digits.size() > 2 && digits[0] == '0') digits.erase(0, 1);
        s = mantissa + "E" + sign + digits;
    }
    return ascii(s);
}

Date make_date(const DateParts& p) {
    double days = static_cast<double>(
        days_from_civil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) + kEpochOffset);
    double time = (p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0;
    // Before the epoch the fraction still counts forward from midnight.
    return Date{days >= 0 ? days + time : days - time};
}

DateParts date_parts(Date d) {
    double whole = std::trunc(d.serial);
    double fraction = std::fabs(d.serial - whole);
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
    if (has_date && !valid_date(p.year, p.month, p.day)) return std::nullopt;
    if (has_date) {
        if (r.done()) return make_date(p);
        if (!r.literal(u'T')) {
            if (!r.literal(u' ')) return std::nullopt;
            r.blanks();
        }
    } else {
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

std::string format_iso(Date d, char separator) {
    DateParts p = date_parts(d);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d%c%02d:%02d:%02d", p.year, p.month, p.day, separator, p.hour,
                  p.minute, p.second);
    return buf;
}

std::u16string CStr(const Variant& v) {
    switch (v.type()) {
        case VarType::Empty: return {};
        case VarType::Null: raise(err::InvalidUseOfNull);
        case VarType::Boolean: return v.as_bool() ? u"True" : u"False";
        case VarType::Byte: return decimal(v.as_byte());
        case VarType::Integer: return decimal(v.as_integer());
        case VarType::Long: return decimal(v.as_long());
        case VarType::Double: return format_double(v.as_double());
        case VarType::Date: return format_date(v.as_date());
        case VarType::String: return v.as_string();
        case VarType::Object: return CStr(default_value(v.as_object()));
        case VarType::Missing: break;
    }
    mismatch(v, u"String");
}

namespace {

// A value rounded half to even into an integer type; error 6 naming the type outside its range.
template <class Int>
Int rounded(const Variant& v, const char16_t* target) {
    int64_t n = round_half_even(numeric_value(v, target), target);
    if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max())
        raise(err::Overflow, decimal(n) + u" is outside the " + target + u" range");
    return static_cast<Int>(n);
}

}  // namespace

std::u16string text_or_empty(const Variant& v) {
    return v.is_null() ? std::u16string() : CStr(v);
}

int16_t CInt(const Variant& v) {
    if (v.type() == VarType::Integer) return v.as_integer();
    return rounded<int16_t>(v, u"Integer");
}

int32_t CLng(const Variant& v) {
    if (v.type() == VarType::Long) return v.as_long();
    return rounded<int32_t>(v, u"Long");
}

uint8_t CByte(const Variant& v) {
    return rounded<uint8_t>(v, u"Byte");
}

double CDbl(const Variant& v) {
    return numeric_value(v, u"Double");
}

bool CBool(const Variant& v) {
    switch (v.type()) {
        case VarType::Boolean: return v.as_bool();
        case VarType::String: {
            std::u16string_view t = rtrim_view(ltrim_view(v.as_string()));
            if (equals_ignore_case(t, u"true")) return true;
            if (equals_ignore_case(t, u"false")) return false;
            if (auto n = parse_number(t)) return *n != 0;
            text_mismatch(v.as_string(), u"True or False");
        }
        case VarType::Object: return CBool(default_value(v.as_object()));
        case VarType::Missing: mismatch(v, u"Boolean");
        default: return numeric_value(v, u"Boolean") != 0;
    }
}

Date CDate(const Variant& v) {
    switch (v.type()) {
        case VarType::Date: return v.as_date();
        case VarType::String: {
            if (auto d = parse_date(v.as_string())) return *d;
            if (auto n = parse_number(v.as_string())) return Date{*n};
            text_mismatch(v.as_string(), u"a date");
        }
        case VarType::Object: return CDate(default_value(v.as_object()));
        case VarType::Missing: mismatch(v, u"Date");
        default: return Date{numeric_value(v, u"Date")};
    }
}

Variant convert_to(const Variant& v, VarType target) {
    switch (target) {
        case VarType::Empty: return Variant();
        case VarType::Null: return Variant::null();
        case VarType::Boolean: return CBool(v);
        case VarType::Byte: return CByte(v);
        case VarType::Integer: return CInt(v);
        case VarType::Long: return CLng(v);
        case VarType::Double: return CDbl(v);
        case VarType::Date: return CDate(v);
        case VarType::String: return CStr(v);
        case VarType::Object:
            if (v.is_object()) return v;
            raise(err::ObjectRequired, u"a " + VarTypeName(v.type()) + u" is not an object");
        case VarType::Missing: return Variant::missing();
    }
    return v;
}

}  // namespace automation
