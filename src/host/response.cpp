/*
 * Collects what a page sends: text converted to UTF-8 as it is written, file bytes kept apart, and
 * the status, content type and headers. The text writers first charge their length against the
 * memory limit, then deal with a high surrogate left over from the write before, then append to
 * the body. take_body_bytes joins text and files at the end and resets both. Redirect leaves by
 * throwing ResponseEnd, so a caller must catch it.
 */
#include "host/response.h"

#include "automation/argument_error.h"
#include "automation/convert.h"
#include "automation/error.h"
#include "automation/strings.h"
#include "base/file_contents.h"
#include "component/binder.h"

namespace host {

using automation::Variant;

namespace {

using automation::raise_for;
using automation::err::InvalidCall;

// Header names and values must not carry line breaks, which would start a header of their own.
std::u16string header_safe(automation::Argument argument, std::u16string_view what, const std::u16string& text) {
    if (text.find_first_of(u"\r\n") != std::u16string::npos)
        raise_for(argument, InvalidCall, std::u16string(what) + u" must not contain a line break");
    return text;
}

}  // namespace

void Response::text_too_large() const {
    // The limit is kept in UTF-16 units, so it is turned back into bytes and then MiB: 33554432
    // units are 67108864 bytes, reported as 64 MiB.
    automation::raise(automation::err::OutOfMemory,
                      u"the page's text is larger than its memory limit of " +
                          automation::decimal(static_cast<int64_t>(max_text_ * sizeof(char16_t) >> 20)) + u" MiB",
                      u"Response");
}

void Response::settle_pending(char16_t next) {
    if (!pending_high_) return;
    const char16_t pair[] = {pending_high_, next};
    pending_high_ = 0;
    // Without a low surrogate in next, the waiting half is converted alone and next is left for
    // the caller to write.
    automation::append_utf8(body_, std::u16string_view(pair, is_low_surrogate(next) ? 2 : 1));
}

void Response::WriteText(std::u16string_view text) {
    // Counting comes first, so a write that goes over the limit raises before the body or the
    // pending half has changed.
    count_units(text.size());
    if (text.empty()) return;
    if (pending_high_) {
        // If the first unit completes the pair, settle_pending has already written it, so it must
        // be dropped here or it would be converted twice. Writing "a" with D83D and then DE00 with
        // "b" gives "a", the four bytes F0 9F 98 80, and "b".
        const bool paired = is_low_surrogate(text.front());
        settle_pending(text.front());
        if (paired) text.remove_prefix(1);
    }
    // The text may have become empty by losing its low surrogate above, and back() needs at least
    // one unit.
    if (!text.empty() && is_high_surrogate(text.back())) {
        pending_high_ = text.back();
        text.remove_suffix(1);
    }
    automation::append_utf8(body_, text);
}

void Response::WritePrepared(const PreparedText& text) {
    if (!text.odd_units().empty()) return WriteText(text.odd_units());
    count_units(text.units());
    if (text.units() == 0) return;
    // Zero is no low surrogate, so a waiting half goes out alone, ahead of the new text. Appending
    // first would put it out of order.
    settle_pending(0);
    body_ += text.utf8();
}

void Response::WriteAscii(std::string_view text) {
    count_units(text.size());
    if (text.empty()) return;
    settle_pending(0);
    body_ += text;
}

void Response::Write(const Variant& value) {
    // Null and Empty write nothing, as the platform's Response.Write does.
    if (value.is_absent()) return;
    WriteText(automation::CStr(value));
}

void Response::TransmitFile(const std::u16string& path) {
    auto bytes = path.empty() ? std::nullopt : base::read_file_contents(automation::to_utf8(path));
    if (!bytes) raise_for(0, automation::err::FileNotFound, u"cannot read '" + path + u"'");
    // Text written after this call still goes out before these bytes, and Clear drops them along
    // with the text.
    file_bytes_ += *bytes;
}

automation::Object Response::Cookies(const std::u16string& name) {
    return component::wrap(cookies_.get(name));
}

std::string Response::take_body_bytes() {
    settle_pending(0);
    body_ += file_bytes_;
    std::string bytes = std::move(body_);
    // A moved-from string has no guaranteed content; Clear makes the body empty for certain and
    // resets the counters with it.
    Clear();
    return bytes;
}

void Response::Redirect(const std::u16string& url) {
    if (url.empty()) raise_for(0, InvalidCall, u"the location is empty");
    // Checked before the status changes, so a refused location leaves the response as it was.
    std::u16string location = header_safe(0, u"the location", url);
    status_code_ = 302;
    status_text_ = u"302 Object moved";
    headers_.emplace_back(u"Location", location);
    throw ResponseEnd{};
}

void Response::SetStatus(const Variant& status) {
    std::u16string text = automation::Trim(automation::CStr(status));
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9') ++digits;
    // Only a run of exactly three digits is converted, so stoi cannot overflow; "1000" or "abc"
    // becomes 0 and is refused below.
    int code = digits == 3 ? std::stoi(automation::to_utf8(text.substr(0, 3))) : 0;
    // The digits must end the text or be followed by a blank: "404" and "404 Not Found" pass,
    // "404x" and "099" do not.
    if (code < 100 || code > 599 || (digits < text.size() && text[digits] != u' '))
        raise_for(0, InvalidCall, u"'" + text + u"' is not an HTTP status");
    status_code_ = code;
    status_text_ = header_safe(0, u"the status", text);
}

void Response::AddHeader(const std::u16string& name, const std::u16string& value) {
    if (name.empty() || name.find_first_of(u" :") != std::u16string::npos)
        raise_for(0, InvalidCall, u"'" + name + u"' is not a header name");
    // Fields are appended, not replaced, so adding a name twice keeps both values in order.
    headers_.emplace_back(header_safe(0, u"the name", name), header_safe(1, u"the value", value));
}

void Response::SetContentType(const std::u16string& type) {
    content_type_ = header_safe(0, u"the content type", type);
}

namespace {

component::ClassBuilder<Response> describe_response() {
    return std::move(component::ClassBuilder<Response>(u"Response")
                         .method(u"Write", &Response::Write, {u"value"})
                         .method(u"Redirect", &Response::Redirect, {u"url"})
                         .method(u"End", &Response::End)
                         .method(u"Clear", &Response::Clear)
                         .method(u"AddHeader", &Response::AddHeader, {u"name", u"value"})
                         .method(u"TransmitFile", &Response::TransmitFile, {u"path"})
                         .get(u"Cookies", &Response::Cookies, {u"name"})
                         .get(u"ContentType", &Response::ContentType)
                         .let(u"ContentType", &Response::SetContentType, {u"value"})
                         .get(u"Status", &Response::Status)
                         .let(u"Status", &Response::SetStatus, {u"value"}));
}

TAMBERLO257_BIND(Response, describe_response);

}  // namespace

}  // namespace host
