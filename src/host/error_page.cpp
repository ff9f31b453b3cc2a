/*
 * Builds the page as one UTF-8 string, passing each text taken from the failure through encoded()
 * so that it shows as text and not as markup.
 */
#include "host/error_page.h"

#include "automation/strings.h"
#include "host/server_object.h"

namespace host {

namespace {
std::string encoded(std::u16string_view text) {
    return automation::to_utf8(html_encode(text));
}
}  // namespace

std::string error_page_html(const PageFailure& failure) {
    std::string html =
        "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>Page error</title></head>\r\n<body>\r\n"
        "<h1>Page error</h1>\r\n<p class=\"Text\">Error " +
        std::to_string(failure.number) + ": " + encoded(failure.description) + "</p>\r\n";
    if (!failure.source.empty()) html += "<p class=\"Text\">Source: " + encoded(failure.source) + "</p>\r\n";
    if (!failure.file.empty()) {
        // The file name is held as UTF-8, unlike the description, so it is widened before
        // encoding.
        html += "<p class=\"Text\">Page: " + encoded(automation::from_utf8(failure.file));
        // The line number appears only after a page name and only when positive.
        if (failure.line > 0) html += ", line " + std::to_string(failure.line);
        html += "</p>\r\n";
    }
    return html + "</body></html>\r\n";
}

}  // namespace host
