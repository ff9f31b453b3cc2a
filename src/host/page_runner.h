// Runs one page request on the calling thread: builds the page's Server, Request, Response and
// scripting context, runs the page, and gives back the response or the failure.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/page_error.h"
#include "host/request.h"

namespace host {

struct PageResult {
    int status = 200;
    std::string status_text = "200 OK";
    std::string content_type = "text/html";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;                    // UTF-8
    std::optional<PageFailure> failure;  // set for a failed page; body is then the error page
};

// root: the site folder (for Server.MapPath); url_path: the page's path under it ("/x.page");
// label: how error reports name the page.
PageResult run_page(const std::filesystem::path& root, const std::string& url_path, const std::filesystem::path& file,
                    const std::string& label, const RequestData& data);
// The same for page text that is not in a file (tests, tools); MapPath works from root.
PageResult run_page_text(std::string_view page, const std::filesystem::path& root, const std::string& label,
                         const RequestData& data);

}  // namespace host
