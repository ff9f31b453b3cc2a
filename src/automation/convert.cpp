/*
 * Turns a Variant into a text, a number, a truth value or a date by the platform's coercion rules,
 * and raises an automation error where a value has no reading in the wanted type. Numeric
 * conversions meet in numeric_value, which yields a double; the integer ones then round it and
 * check the range. Texts go through parse_number, and for dates through parse_date before it. An
 * object is replaced by its default property and converted again. convert_to picks the conversion
 * from a type tag, and nothing here keeps state between calls.
 */
#include "automation/convert.h"

#include <cmath>
#include <cstdio>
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

// An object stands for the value of its default property, read by calling Invoke with an empty
// member name. An empty reference is refused first, since the call would go through a null
// pointer.
Variant default_value(const Object& o) {
    if (!o) raise(err::ObjectNotSet);
    return o->Invoke(u"", CallKind::PropertyGet, {});
}

// Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -0.5 gives 0. The target text only
// serves the error messages.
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
        // True counts as -1, the platform's number for it, so CInt and CDbl of True give -1, not
        // 1.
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

// Reads either a prefixed hex or octal whole number, or a decimal one copied into a plain ASCII
// form for strtod. The whole trimmed text must be used up, so "12 apples" and "12:30" give no
// number.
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
        // With the sign bit set the value turns negative: "&HFFFFFFFF" gives -1, as "&HFFFF" does
        // above, while "&H0FFFF", with five digits, gives 65535.
        if (value > 0x7FFFFFFF && value <= 0xFFFFFFFF) return double(int32_t(uint32_t(value)));
        return double(value);
    }
    std::string ascii_form;
    size_t i = 0;
    if (t[i] == u'+' || t[i] == u'-') ascii_form += char(t[i++]);
    bool digits = false, point = false;
    // Commas are dropped without regard to their spacing, but only after a digit and before the
    // point: "1,234.5" gives 1234.5, while ",5" and "1.2,3" are refused.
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
    // The platform also accepts D as the exponent letter; strtod does not know it, so both letters
    // are copied as "e": "1D3" gives 1000.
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

// Judges the value as it stands: Empty and Boolean count as numbers, but a Date, a Null and an
// object do not, even though numeric_value would convert a date or an object's default value.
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
    // Catches negative zero as well, which the format below would write as "-0".
    if (d == 0) return u"0";
    char buf[40];
    // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 prints as 0.3. The G
    // format drops trailing zeros and turns to an exponent from 1E+15 upwards.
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
    // Rounding comes before the range test, so the edge is judged on the rounded value: for
    // Integer, 32767.4 gives 32767, while 32767.5 rounds to 32768 and raises Overflow.
    int64_t n = round_half_even(numeric_value(v, target), target);
    if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max())
        raise(err::Overflow, decimal(n) + u" is outside the " + target + u" range");
    return static_cast<Int>(n);
}

}  // namespace

// Only a Null held directly is softened; an object whose default value is Null still raises in
// CStr.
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
            // The words are tried first, then a number: "0" gives False, "-3" gives True, and a
            // text such as "yes" raises a type mismatch.
            if (auto n = parse_number(t)) return *n != 0;
            text_mismatch(v.as_string(), u"True or False");
        }
        case VarType::Object: return CBool(default_value(v.as_object()));
        case VarType::Missing: mismatch(v, u"Boolean");
        // Other types follow their number: Empty gives False, a date is False only at serial 0,
        // and Null raises 94 inside numeric_value.
        default: return numeric_value(v, u"Boolean") != 0;
    }
}

Date CDate(const Variant& v) {
    switch (v.type()) {
        case VarType::Date: return v.as_date();
        case VarType::String: {
            // The date forms are tried before the plain number, so "12:30" becomes a time of day,
            // while "38051" fits none of them and is taken as the serial of 5 March 2004.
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
            // No conversion makes an object, so only a value that already holds a reference
            // passes, and an empty reference passes too.
            if (v.is_object()) return v;
            raise(err::ObjectRequired, u"a " + VarTypeName(v.type()) + u" is not an object");
        case VarType::Missing: return Variant::missing();
    }
    return v;
}

}  // namespace automation
