#include "host/response.h"

#include "automation/convert.h"
#include "automation/error.h"
#include "automation/platform_members.h"
#include "automation/strings.h"
#include "shared/file_contents.h"

namespace host {

using automation::CallKind;
using automation::is_member;
using automation::Variant;

namespace {

// Header names and values must not carry line breaks, which would start a header of their own.
std::u16string header_safe(std::u16string_view what, const std::u16string& text) {
    if (text.find_first_of(u"\r\n") != std::u16string::npos)
        automation::raise(automation::err::InvalidCall, std::u16string(what) + u" must not contain a line break");
    return text;
}

}  // namespace

void Response::Write(const Variant& value) {
    // Null and Empty write nothing, as the platform's Response.Write does.
    if (value.is_absent()) return;
    body_ += automation::CStr(value);
}

void Response::TransmitFile(const std::u16string& path) {
    auto bytes = path.empty() ? std::nullopt : shared::read_file_contents(automation::to_utf8(path));
    if (!bytes) automation::raise(automation::err::FileNotFound, u"Response.TransmitFile: cannot read '" + path + u"'");
    file_bytes_ += *bytes;
}

std::string Response::body_bytes() const {
    return automation::to_utf8(body_) + file_bytes_;
}

void Response::Redirect(const std::u16string& url) {
    if (url.empty()) automation::raise(automation::err::InvalidCall, u"Response.Redirect needs a location");
    std::u16string location = header_safe(u"Response.Redirect: the location", url);
    status_code_ = 302;
    status_text_ = u"302 Object moved";
    headers_.emplace_back(u"Location", location);
    throw ResponseEnd{};
}

void Response::SetStatus(const Variant& status) {
    std::u16string text = automation::Trim(automation::CStr(status));
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9') ++digits;
    int code = digits == 3 ? std::stoi(automation::to_utf8(text.substr(0, 3))) : 0;
    if (code < 100 || code > 599 || (digits < text.size() && text[digits] != u' '))
        automation::raise(automation::err::InvalidCall, u"Response.Status: '" + text + u"' is not an HTTP status");
    status_code_ = code;
    status_text_ = header_safe(u"Response.Status", text);
}

void Response::AddHeader(const std::u16string& name, const std::u16string& value) {
    if (name.empty() || name.find_first_of(u" :") != std::u16string::npos)
        automation::raise(automation::err::InvalidCall, u"Response.AddHeader: '" + name + u"' is not a header name");
    headers_.emplace_back(header_safe(u"Response.AddHeader: the name", name),
                          header_safe(u"Response.AddHeader: the value", value));
}

automation::MemberFlags Response::Member(std::u16string_view m) const {
    if (is_member(m, u"Write") || is_member(m, u"Redirect") || is_member(m, u"End") || is_member(m, u"Clear") ||
        is_member(m, u"AddHeader") || is_member(m, u"TransmitFile"))
        return {true, false, false};
    if (is_member(m, u"ContentType") || is_member(m, u"Status")) return {false, true, true};
    return {};
}

Variant Response::Invoke(std::u16string_view m, CallKind kind, std::span<Variant> args) {
    if (kind == CallKind::Method) {
        if (is_member(m, u"Write")) {
            automation::check_arguments(u"Response.Write", args, 1, 1);
            Write(args[0]);
            return {};
        }
        if (is_member(m, u"Redirect")) {
            automation::check_arguments(u"Response.Redirect", args, 1, 1);
            Redirect(automation::CStr(args[0]));
        }
        if (is_member(m, u"End")) {
            automation::check_arguments(u"Response.End", args, 0, 0);
            End();
        }
        if (is_member(m, u"Clear")) {
            automation::check_arguments(u"Response.Clear", args, 0, 0);
            body_.clear();
            file_bytes_.clear();
            return {};
        }
        if (is_member(m, u"TransmitFile")) {
            automation::check_arguments(u"Response.TransmitFile", args, 1, 1);
            TransmitFile(automation::CStr(args[0]));
            return {};
        }
        if (is_member(m, u"AddHeader")) {
            automation::check_arguments(u"Response.AddHeader", args, 2, 2);
            AddHeader(automation::CStr(args[0]), automation::CStr(args[1]));
            return {};
        }
    }
    if (is_member(m, u"ContentType")) {
        if (kind == CallKind::PropertyPut) {
            automation::check_arguments(u"Response.ContentType", args, 1, 1);
            content_type_ = header_safe(u"Response.ContentType", automation::CStr(args[0]));
            return {};
        }
        automation::check_arguments(u"Response.ContentType", args, 0, 0);
        return content_type_;
    }
    if (is_member(m, u"Status")) {
        if (kind == CallKind::PropertyPut) {
            automation::check_arguments(u"Response.Status", args, 1, 1);
            SetStatus(args[0]);
            return {};
        }
        automation::check_arguments(u"Response.Status", args, 0, 0);
        return status_text_;
    }
    automation::no_such_member(ClassName(), m);
}

}  // namespace host
