// Cookies: the ones a request brings (Request.Cookies) and the ones a page sets (Response.Cookies).
//
//   Request.Cookies("name")                  the value the browser sent (Empty when it sent none)
//   Response.Cookies("name").Item = "v"      sets the value; the same object on every call for a name
//   Response.Cookies("name").Path = "/"      and Domain, Expires (a date), Secure, HttpOnly (booleans),
//                                            SameSite ("Lax", "Strict" or "None")
//
// Values are sent percent-encoded where RFC 6265 does not allow a byte as it is, and read back
// decoded. A cookie without Expires lasts as long as the browser session.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/variant.h"
#include "host/request.h"

namespace host {

// "a=1; b=x%20y" -> (a,1) (b,x y); a name sent twice keeps its first value (the most specific one).
RequestData::Pairs parse_cookie_header(std::string_view header);

class ResponseCookie {
public:
    // Error 5 for a name that is not an HTTP token.
    explicit ResponseCookie(std::u16string name);

    const std::u16string& name() const { return name_; }
    std::u16string Item() const { return value_; }
    void SetItem(const automation::Variant& value);
    automation::Variant Expires() const;
    void SetExpires(const automation::Variant& when);
    std::u16string Path() const { return path_; }
    void SetPath(const std::u16string& path);
    std::u16string Domain() const { return domain_; }
    void SetDomain(const std::u16string& domain);
    bool Secure() const { return secure_; }
    void SetSecure(bool on) { secure_ = on; }
    bool HttpOnly() const { return http_only_; }
    void SetHttpOnly(bool on) { http_only_ = on; }
    std::u16string SameSite() const { return same_site_; }
    void SetSameSite(const std::u16string& mode);
    // Expires at once: the browser drops the cookie.
    void expire_now();

    // The value of its Set-Cookie header.
    std::string header_value() const;

private:
    std::u16string name_, value_, path_, domain_, same_site_;
    std::optional<automation::Date> expires_;
    bool expire_now_ = false;
    bool secure_ = false, http_only_ = false;
};

// The cookies a response sets, in the order first named.
class ResponseCookies {
public:
    // The cookie of that name, made on first use.
    std::shared_ptr<ResponseCookie> get(const std::u16string& name);
    const std::vector<std::shared_ptr<ResponseCookie>>& all() const { return cookies_; }

private:
    std::vector<std::shared_ptr<ResponseCookie>> cookies_;
};

}  // namespace host
