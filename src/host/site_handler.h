// What the host answers to one request, apart from the HTTP library: pages run, folders give their
// index.page, other files are sent as they are, paths that leave the site get 404.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace host {

struct SiteRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // decoded URL path
    std::string query;   // raw query string, without "?"
    std::string body;
    std::string content_type;  // of the body
    std::string remote_addr;
    std::map<std::string, std::string> server_variables;  // extra ones (HTTP_USER_AGENT, ...)
};

struct SiteResponse {
    int status = 200;
    std::string content_type = "text/html; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// A short HTML page for an HTTP error status ("404 Not Found").
SiteResponse status_page(int status, const std::string& reason);

// A page a request runs: its file and its URL path ("/sub/index.page" for "/sub/").
struct PageTarget {
    std::filesystem::path file;
    std::string url_path;
};

// Where a request goes: a page to run, or the answer itself when no page runs (a static file, a
// redirect, a refusal). Static answers are cheap, so the HTTP front gives them without a worker.
std::variant<SiteResponse, PageTarget> route_site_request(const std::filesystem::path& root,
                                                          const SiteRequest& request);
SiteResponse run_site_page(const std::filesystem::path& root, const PageTarget& page, const SiteRequest& request);

// Both steps on the calling thread.
SiteResponse handle_site_request(const std::filesystem::path& root, const SiteRequest& request);

}  // namespace host
