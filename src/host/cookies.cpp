/*
 * Reads the cookies a request brings and builds the Set-Cookie values a response sends.
 * parse_cookie_header splits the request's header into decoded pairs. For the response,
 * ResponseCookies keeps one ResponseCookie per name; its constructor and setters check the name,
 * path, domain and SameSite as they arrive, so header_value can join them unchecked. The cookie's
 * value is taken as it comes and percent-encoded only when the header is written.
 */
#include "host/cookies.h"

#include <ctime>

#include "automation/argument_error.h"
#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "component/binder.h"
#include "host/form_data.h"

namespace host {

namespace {

using automation::raise_for;
using automation::err::InvalidCall;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// A byte RFC 6265 allows in a cookie value as it is ('%' is kept for the escapes).
bool plain_cookie_byte(unsigned char b) {
    return b > 0x20 && b < 0x7F && b != '"' && b != ',' && b != ';' && b != '\\' && b != '%';
}

// Accepts printable ASCII without spaces or HTTP separators. The name is written to the header
// unescaped, so a '=' or ';' in it would change how the header is read.
bool is_token(std::u16string_view name) {
    if (name.empty()) return false;
    for (char16_t c : name) {
        if (c <= 0x20 || c >= 0x7F) return false;
        if (std::u16string_view(u"()<>@,;:\\\"/[]?={}").find(c) != std::u16string_view::npos) return false;
    }
    return true;
}

// Path and Domain go into the header as they are: no separators, controls or other characters
// that would end the attribute or the header.
std::u16string attribute_safe(std::u16string_view what, const std::u16string& text) {
    // A space passes here, unlike in a cookie name; non-ASCII text is refused, not encoded.
    for (char16_t c : text)
        if (c < 0x20 || c >= 0x7F || c == u';')
            raise_for(0, InvalidCall,
                      std::u16string(what) + u" '" + text + u"' holds a character a cookie cannot carry");
    return text;
}

// "Sun, 06 Nov 1994 08:49:37 GMT" for a local date.
std::string http_date(automation::Date when) {
    automation::DateParts p = automation::date_parts(when);
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so November 1994 becomes tm_year 94 and
    // tm_mon 10.
    local.tm_year = p.year - 1900;
    local.tm_mon = p.month - 1;
    local.tm_mday = p.day;
    local.tm_hour = p.hour;
    local.tm_min = p.minute;
    local.tm_sec = p.second;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    local.tm_isdst = -1;
    // mktime reads the fields in the process's local time zone; gmtime_r then gives the same
    // instant in UTC, which the literal GMT in the format relies on.
    std::time_t t = std::mktime(&local);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
    return text;
}

}  // namespace

RequestData::Pairs parse_cookie_header(std::string_view header) {
    RequestData::Pairs pairs;
    while (!header.empty()) {
        size_t end = header.find(';');
        // Without a further ';', end is npos and substr takes the whole rest; the next line then
        // empties header, which ends the loop.
        std::string_view part = trimmed(header.substr(0, end));
        header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
        size_t equals = part.find('=');
        // Skips parts without a name, such as the empty one in "a=1;;b=2" or "=x".
        if (equals == std::string_view::npos || equals == 0) continue;
        std::u16string name = automation::from_utf8(trimmed(part.substr(0, equals)));
        std::string_view value = trimmed(part.substr(equals + 1));
        // The length test keeps a value that is one lone quote from counting as both the opening
        // and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        bool seen = false;
        for (const auto& [known, _] : pairs) seen = seen || known == name;
        // Decoding comes after the splitting, so "a=x%3By" stays one cookie with the value "x;y".
        // Names are not percent-decoded and are compared case-sensitively.
        if (!seen) pairs.emplace_back(std::move(name), automation::from_utf8(percent_decode(value, false)));
    }
    return pairs;
}

ResponseCookie::ResponseCookie(std::u16string name) : name_(std::move(name)) {
    // Tests name_, because the parameter has been moved from by now.
    if (!is_token(name_)) raise_for(0, InvalidCall, u"'" + name_ + u"' is not a cookie name");
}

void ResponseCookie::SetItem(const automation::Variant& value) {
    value_ = automation::text_or_empty(value);
    // Giving the cookie a value again takes back an earlier expire_now.
    expire_now_ = false;
}

automation::Variant ResponseCookie::Expires() const {
    return expires_ ? automation::Variant(*expires_) : automation::Variant();
}

void ResponseCookie::SetExpires(const automation::Variant& when) {
    // An absent value removes the date, which makes it a session cookie again.
    if (when.is_absent()) {
        expires_.reset();
        return;
    }
    expires_ = automation::CDate(when);
}

void ResponseCookie::SetPath(const std::u16string& path) {
    // The check raises before the assignment, so a refused path leaves the previous one in place.
    path_ = attribute_safe(u"the path", path);
}

void ResponseCookie::SetDomain(const std::u16string& domain) {
    domain_ = attribute_safe(u"the domain", domain);
}

void ResponseCookie::SetSameSite(const std::u16string& mode) {
    for (const char16_t* known : {u"Lax", u"Strict", u"None"}) {
        if (automation::equals_ignore_case(mode, known)) {
            // Stores the spelling from the list, so "lax" is sent as "Lax".
            same_site_ = known;
            return;
        }
    }
    // An empty mode drops the attribute from the header; an unknown one raises before the current
    // setting is touched.
    if (!mode.empty()) raise_for(0, InvalidCall, u"SameSite takes Lax, Strict or None, not '" + mode + u"'");
    same_site_.clear();
}

void ResponseCookie::expire_now() {
    // A date set earlier stays in expires_ but is not sent while expire_now_ is on; Max-Age=0 goes
    // out in its place.
    value_.clear();
    expire_now_ = true;
}

std::string ResponseCookie::header_value() const {
    static const char* hex = "0123456789ABCDEF";
    std::string out = automation::to_utf8(name_) + "=";
    // Works on UTF-8 bytes, so one character can give several escapes: "é" is sent as %C3%A9.
    for (unsigned char b : automation::to_utf8(value_)) {
        if (plain_cookie_byte(b)) {
            out += static_cast<char>(b);
        } else {
            out += '%';
            // The high four bits come first: ';' is 0x3B, so b >> 4 is 3 and b & 15 is 11, giving
            // %3B.
            out += hex[b >> 4];
            out += hex[b & 15];
        }
    }
    if (expire_now_) out += "; Max-Age=0";
    if (expires_ && !expire_now_) out += "; Expires=" + http_date(*expires_);
    if (!domain_.empty()) out += "; Domain=" + automation::to_utf8(domain_);
    if (!path_.empty()) out += "; Path=" + automation::to_utf8(path_);
    if (secure_) out += "; Secure";
    if (http_only_) out += "; HttpOnly";
    if (!same_site_.empty()) out += "; SameSite=" + automation::to_utf8(same_site_);
    return out;
}

std::shared_ptr<ResponseCookie> ResponseCookies::get(const std::u16string& name) {
    // Names match exactly, including case, so "ID" and "id" are two cookies.
    for (const auto& cookie : cookies_)
        if (cookie->name() == name) return cookie;
    // Held by shared_ptr, so a cookie a page already has stays valid when the vector grows. An
    // invalid name raises while the cookie is being made, before the list changes.
    return cookies_.emplace_back(std::make_shared<ResponseCookie>(name));
}

namespace {

// Item is registered as the default member, and each attribute pairs a getter with a setter, so
// scripts use them as plain properties. expire_now is not exposed to scripts here.
component::ClassBuilder<ResponseCookie> describe_response_cookie() {
    return std::move(component::ClassBuilder<ResponseCookie>(u"Cookie")
                         .get(u"Item", &ResponseCookie::Item)
                         .let(u"Item", &ResponseCookie::SetItem, {u"value"})
                         .get(u"Expires", &ResponseCookie::Expires)
                         .let(u"Expires", &ResponseCookie::SetExpires, {u"value"})
                         .get(u"Path", &ResponseCookie::Path)
                         .let(u"Path", &ResponseCookie::SetPath, {u"value"})
                         .get(u"Domain", &ResponseCookie::Domain)
                         .let(u"Domain", &ResponseCookie::SetDomain, {u"value"})
                         .get(u"Secure", &ResponseCookie::Secure)
                         .let(u"Secure", &ResponseCookie::SetSecure, {u"value"})
                         .get(u"HttpOnly", &ResponseCookie::HttpOnly)
                         .let(u"HttpOnly", &ResponseCookie::SetHttpOnly, {u"value"})
                         .get(u"SameSite", &ResponseCookie::SameSite)
                         .let(u"SameSite", &ResponseCookie::SetSameSite, {u"value"})
                         .default_member(u"Item"));
}

TAMBERLO257_BIND(ResponseCookie, describe_response_cookie);

}  // namespace

}  // namespace host
