/*
 * Answers a site request in two steps. route_site_request() maps the URL to a file and settles
 * redirects, refusals and static files, touching only the file system; a page comes back as a
 * PageTarget and runs later through run_site_page(). That split lets a caller route on one thread
 * and run the page on another, while handle_site_request() does both in a row. Static answers
 * carry a shared cached file, which static_response() turns into a full body.
 */
#include "host/site_handler.h"

#include <sys/stat.h>

#include "automation/strings.h"
#include "base/file_contents.h"
#include "host/content_types.h"
#include "host/error_page.h"
#include "host/form_data.h"
#include "host/page_runner.h"
#include "host/server_object.h"
#include "host/site_paths.h"
#include "host/static_files.h"
#include "shared/module_state.h"

namespace host {

namespace {

// Translates the request into the UTF-16 data a page sees, runs the page and turns its result into
// a response.
SiteResponse run_page_request(const std::filesystem::path& root, const std::filesystem::path& file,
                              const std::string& url_path, const SiteRequest& request) {
    using automation::from_utf8;
    RequestData data;
    data.query = parse_form_urlencoded(request.query);
    // A prefix match, so "application/x-www-form-urlencoded; charset=utf-8" counts too. For other
    // bodies data.form stays empty.
    if (request.method == "POST" && request.content_type.rfind("application/x-www-form-urlencoded", 0) == 0)
        data.form = parse_form_urlencoded(request.body);
    data.server_variables = {{u"REMOTE_ADDR", from_utf8(request.remote_addr)},
                             {u"REQUEST_METHOD", from_utf8(request.method)},
                             {u"SCRIPT_NAME", from_utf8(url_path)},
                             {u"URL", from_utf8(url_path)},
                             {u"PATH_INFO", from_utf8(url_path)},
                             {u"QUERY_STRING", from_utf8(request.query)},
                             {u"CONTENT_TYPE", from_utf8(request.content_type)},
                             {u"CONTENT_LENGTH", automation::decimal(static_cast<int64_t>(request.body.size()))},
                             {u"HTTPS", request.secure ? u"on" : u"off"}};
    data.secure = request.secure;
    // Assigned last, so an entry here replaces one of the same name above. HTTP_COOKIE, which the
    // session reads its id from, comes in this way.
    for (const auto& [name, value] : request.server_variables)
        data.server_variables[from_utf8(name)] = from_utf8(value);

    PageResult page = run_page(root, url_path, file, url_path, data);
    SiteResponse response;
    response.status = page.status;
    response.body = std::move(page.body);
    response.headers = std::move(page.headers);
    response.content_type = page.content_type;
    // Replaces the body and content type; the status and headers the page produced are kept.
    if (page.failure) {
        // The user sees the failure without the machine's paths and connection strings; the log has it all.
        response.content_type = "text/html";
        response.body = error_page_html(as_shown(*page.failure, root.native(), {shared::GetConnectionString()}));
        response.log_detail = describe(*page.failure);
    }
    // "text/plain" becomes "text/plain; charset=utf-8", while "image/png" or a type that names its
    // charset is left alone.
    if (response.content_type.rfind("text/", 0) == 0 && response.content_type.find("charset") == std::string::npos)
        response.content_type += "; charset=utf-8";
    return response;
}

}  // namespace

// The reason goes into the HTML as it is, so pass plain text without markup.
SiteResponse status_page(int status, const std::string& reason) {
    SiteResponse response;
    response.status = status;
    std::string title = std::to_string(status) + " " + reason;
    response.body = "<!DOCTYPE html>\r\n<html><head><title>" + title + "</title></head>\r\n<body><h1>" + title +
                    "</h1></body></html>\r\n";
    return response;
}

// The order of checks matters: the folder and slash cases come first because they can change the
// path, then the file must exist, and only then is the method judged. A wrong method on a missing
// file therefore gets 404, not 405.
SiteRoute route_site_request(const std::filesystem::path& root, const SiteRequest& request) {
    auto relative = site_relative_path(request.path);
    if (!relative) return status_page(404, "Not Found");
    std::string path = root.native();
    if (!relative->empty()) (path += '/') += *relative;
    // One stat serves every question for a path that names a file: a folder? a file? which version?
    struct stat status {};
    bool found = ::stat(path.c_str(), &status) == 0;
    bool folder = found && S_ISDIR(status.st_mode);
    // Taken from the request's path, because site_relative_path() drops a trailing slash.
    bool slash = !request.path.empty() && request.path.back() == '/';
    if (folder) {
        // Without the final slash a browser would resolve the page's relative links against the
        // parent folder. "/forms" with query "a=1" goes to "/forms/?a=1".
        if (!slash) {
            SiteResponse moved = status_page(301, "Moved Permanently");
            std::string location = request.path + "/";
            if (!request.query.empty()) location += "?" + request.query;
            moved.headers.emplace_back("Location", location);
            return moved;
        }
        path += "/index.page";
        // Refills status, which from here on describes index.page and not the folder.
        found = ::stat(path.c_str(), &status) == 0;
    } else if (slash) {
        return status_page(404, "Not Found");  // "/x.page/" names no file
    }
    // Also refuses what exists but is no regular file, such as a pipe or a folder named
    // index.page.
    if (!found || !S_ISREG(status.st_mode)) return status_page(404, "Not Found");
    bool page = std::string_view(path).ends_with(".page") && path[path.size() - 6] != '/';  // ".page" alone is no page
    // HEAD of a page is refused rather than run: running it would store what the page stores, and
    // its headers cannot be known without running it.
    bool allowed = request.method == "GET" || (page && request.method == "POST") || (!page && request.method == "HEAD");
    if (!allowed) {
        SiteResponse refused = status_page(405, "Method Not Allowed");
        // HTTP requires a 405 to list the methods the resource does take.
        refused.headers.emplace_back("Allow", page ? "GET, POST" : "GET, HEAD");
        return refused;
    }
    // The page gets the same SCRIPT_NAME whether it was asked for by folder or by name.
    if (page) return PageTarget{path, folder ? request.path + "index.page" : request.path};
    auto cached = cached_file(path, status);
    return StaticAnswer{cached, not_modified(*cached, request.if_none_match, request.if_modified_since)};
}

SiteResponse static_response(const StaticAnswer& answer) {
    const CachedFile& file = *answer.file;
    SiteResponse response;
    response.headers = {{"ETag", file.etag}, {"Last-Modified", file.last_modified}};
    // A 304 has no body, so the content type is cleared too, while the validators above still go
    // out.
    if (answer.not_modified) {
        response.status = 304;
        response.content_type.clear();
        return response;
    }
    response.content_type = content_type_of(file.path);
    // A small file is copied from the cache and a larger one read now. If that read fails, for
    // instance because the file has gone since routing, the answer is 404.
    std::optional<std::string> content =
        file.content ? std::optional<std::string>(*file.content) : base::read_file_contents(file.path);
    if (!content) return status_page(404, "Not Found");
    response.body = std::move(*content);
    return response;
}

SiteResponse run_site_page(const std::filesystem::path& root, const PageTarget& page, const SiteRequest& request) {
    return run_page_request(root, page.file, page.url_path, request);
}

SiteResponse handle_site_request(const std::filesystem::path& root, const SiteRequest& request) {
    auto target = route_site_request(root, request);
    if (auto* page = std::get_if<PageTarget>(&target)) return run_site_page(root, *page, request);
    if (auto* file = std::get_if<StaticAnswer>(&target)) return static_response(*file);
    // Neither a page nor a file, so the variant holds the finished response, which is moved out.
    return std::get<SiteResponse>(std::move(target));
}

}  // namespace host
