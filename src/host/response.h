// The page's Response object: the body it writes, its status, content type and headers.
//   Response.Write(value), Response.Redirect(url), Response.End(), Response.Clear(),
//   Response.AddHeader(name, value), Response.ContentType, Response.Status ("404 Not Found" or 404),
//   Response.TransmitFile(path): the bytes of a file (a download) after the text written so far
//   Response.Cookies(name): the cookie the response sets under that name (see cookies.h)
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/variant.h"
#include "host/cookies.h"
#include "host/page_limits.h"
#include "host/prepared_text.h"

namespace host {

// Thrown by End and Redirect to stop the page; the host treats it as a normal finish.
struct ResponseEnd {};

class Response {
public:
    void Write(const automation::Variant& value);
    // Text of the page itself; Write writes its value's text through it. The text is held in
    // memory until the page ends, so it counts against the page's memory limit (error 7 past it).
    void WriteText(std::u16string_view text);
    // The same for a prepared text, and for text of ASCII characters only (a byte each).
    void WritePrepared(const PreparedText& text);
    void WriteAscii(std::string_view text);
    // Error 5 for an empty location; stops the page.
    [[noreturn]] void Redirect(const std::u16string& url);
    [[noreturn]] void End() { throw ResponseEnd{}; }
    void Clear() {
        body_.clear();
        units_ = 0;
        pending_high_ = 0;
        file_bytes_.clear();
    }
    void AddHeader(const std::u16string& name, const std::u16string& value);
    std::u16string ContentType() const { return content_type_; }
    void SetContentType(const std::u16string& type);
    std::u16string Status() const { return status_text_; }
    void SetStatus(const automation::Variant& status);
    // Error 53 when the file cannot be read.
    void TransmitFile(const std::u16string& path);
    automation::Object Cookies(const std::u16string& name);
    ResponseCookies& cookies() { return cookies_; }

    // The body as sent, taken out of the response at the page's end: the text in UTF-8, then the
    // bytes of transmitted files. The text is converted as one: the halves of a surrogate pair
    // written apart still make one character.
    std::string take_body_bytes();
    int status_code() const { return status_code_; }
    const std::u16string& status_text() const { return status_text_; }
    const std::u16string& content_type() const { return content_type_; }
    const std::vector<std::pair<std::u16string, std::u16string>>& headers() const { return headers_; }

private:
    [[noreturn]] void text_too_large() const;
    void count_units(size_t units) {
        if (units > max_text_ - std::min(max_text_, units_)) text_too_large();
        units_ += units;
    }
    // The high surrogate the text ended with waits for the unit after it.
    void settle_pending(char16_t next);
    std::string body_;  // the text written so far in UTF-8, but for a pending high surrogate
    size_t units_ = 0;  // UTF-16 units written, which the memory limit counts
    char16_t pending_high_ = 0;
    size_t max_text_ = default_page_limits().memory_bytes / sizeof(char16_t);
    std::string file_bytes_;
    int status_code_ = 200;
    std::u16string status_text_ = u"200 OK";
    std::u16string content_type_ = u"text/html";
    std::vector<std::pair<std::u16string, std::u16string>> headers_;
    ResponseCookies cookies_;
};

}  // namespace host
