// Turns a page (HTML with <% code %> and <%= expression %>) into the source of one JavaScript
// function of (Server, Request, Response, __pageText, Session, Application, __pageWrite,
// __pageResponse, __pageWriteOf). Text runs are kept beside the source, already in UTF-8, and the
// function writes text run k with __pageText(k): what Response.Write of the run as a string literal
// wrote, without the literal crossing from the engine on every request. <%= expression %> is
// void (Response === __pageResponse ? __pageWrite : __pageWriteOf(Response))(expression): while Response
// is the page's own, a direct writer into it (no lookup of Write through the object); otherwise
// the Write of whatever Response now is, bound to it, as Response.Write(expression) would call.
// "<%@ ... %>" directives are accepted and ignored.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/prepared_text.h"

namespace host {

struct CompiledPage {
    std::string source;               // "function (Server, Request, ...) {...}"
    std::vector<int> page_lines;      // page line of each source line (index 0 is source line 1)
    std::vector<PreparedText> texts;  // the page's text runs, in order

    // The page line of a line of the source (a line past the end gives the last page line).
    int page_line(int source_line) const;
};

// PageError 1002 with the line of a "<%" that has no "%>".
CompiledPage compile_page(std::string_view page);

}  // namespace host
