// What the host answers to one request, apart from the HTTP library: pages run, folders give their
// index.page, other files are sent as they are, paths that leave the site get 404.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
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
    bool secure = false;                           // the client reached the site over TLS (a trusted proxy says so)
    std::string if_none_match, if_modified_since;  // the conditional-GET fields, as sent
    std::map<std::string, std::string> server_variables;  // extra ones (HTTP_USER_AGENT, ...)
};

struct SiteResponse {
    int status = 200;
    std::string content_type = "text/html; charset=utf-8";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string log_detail;  // for the server's log only: a failure in full, with what the page does not show
};

// A short HTML page for an HTTP error status ("404 Not Found").
SiteResponse status_page(int status, const std::string& reason);

// A page a request runs: its file and its URL path ("/sub/index.page" for "/sub/").
struct PageTarget {
    std::filesystem::path file;
    std::string url_path;
};

struct CachedFile;

// A static file to send (or, when the client's copy is current, its 304).
struct StaticAnswer {
    std::shared_ptr<const CachedFile> file;
    bool not_modified = false;
};

// Where a request goes: a page to run, a static file to send, or the answer itself (a redirect, a
// refusal). All but pages are cheap, so the HTTP front gives them without a worker.
using SiteRoute = std::variant<SiteResponse, PageTarget, StaticAnswer>;
SiteRoute route_site_request(const std::filesystem::path& root, const SiteRequest& request);
SiteResponse run_site_page(const std::filesystem::path& root, const PageTarget& page, const SiteRequest& request);

// A static answer as a whole response, its file read into the body (for callers without a socket).
SiteResponse static_response(const StaticAnswer& answer);

// Both steps on the calling thread.
SiteResponse handle_site_request(const std::filesystem::path& root, const SiteRequest& request);

}  // namespace host
