#include "host/site_handler.h"

#include "automation/strings.h"
#include "host/content_types.h"
#include "host/form_data.h"
#include "host/page_runner.h"
#include "host/server_object.h"
#include "host/site_paths.h"
#include "shared/file_contents.h"

namespace host {

namespace {

bool is_page(const std::filesystem::path& file) {
    return file.extension() == ".page";
}

SiteResponse run_page_request(const std::filesystem::path& root, const std::filesystem::path& file,
                              const SiteRequest& request) {
    using automation::from_utf8;
    RequestData data;
    data.query = parse_form_urlencoded(request.query);
    if (request.method == "POST" && request.content_type.rfind("application/x-www-form-urlencoded", 0) == 0)
        data.form = parse_form_urlencoded(request.body);
    data.server_variables = {{u"REMOTE_ADDR", from_utf8(request.remote_addr)},
                             {u"REQUEST_METHOD", from_utf8(request.method)},
                             {u"SCRIPT_NAME", from_utf8(request.path)},
                             {u"URL", from_utf8(request.path)},
                             {u"PATH_INFO", from_utf8(request.path)},
                             {u"QUERY_STRING", from_utf8(request.query)},
                             {u"CONTENT_TYPE", from_utf8(request.content_type)},
                             {u"CONTENT_LENGTH", automation::decimal(static_cast<int64_t>(request.body.size()))}};
    for (const auto& [name, value] : request.server_variables)
        data.server_variables[from_utf8(name)] = from_utf8(value);

    PageResult page = run_page(root, request.path, file, request.path, data);
    SiteResponse response;
    response.status = page.status;
    response.body = std::move(page.body);
    response.headers = std::move(page.headers);
    response.content_type = page.content_type;
    if (page.failure) response.content_type = "text/html";
    if (response.content_type.rfind("text/", 0) == 0 && response.content_type.find("charset") == std::string::npos)
        response.content_type += "; charset=utf-8";
    return response;
}

SiteResponse static_file(const std::filesystem::path& file) {
    std::optional<std::string> content = shared::read_file_contents(file);
    if (!content) return status_page(404, "Not Found");
    SiteResponse response;
    response.content_type = content_type_of(file);
    response.body = std::move(*content);
    return response;
}

}  // namespace

SiteResponse status_page(int status, const std::string& reason) {
    SiteResponse response;
    response.status = status;
    std::string title = std::to_string(status) + " " + reason;
    response.body = "<!DOCTYPE html>\r\n<html><head><title>" + title + "</title></head>\r\n<body><h1>" + title +
                    "</h1></body></html>\r\n";
    return response;
}

SiteResponse handle_site_request(const std::filesystem::path& root, const SiteRequest& request) {
    auto file = resolve_site_path(root, request.path);
    if (!file) return status_page(404, "Not Found");
    std::error_code ec;
    if (std::filesystem::is_directory(*file, ec)) {
        if (request.path.empty() || request.path.back() != '/') {
            SiteResponse moved = status_page(301, "Moved Permanently");
            std::string location = request.path + "/";
            if (!request.query.empty()) location += "?" + request.query;
            moved.headers.emplace_back("Location", location);
            return moved;
        }
        *file /= "index.page";
    }
    if (!std::filesystem::is_regular_file(*file, ec)) return status_page(404, "Not Found");
    bool page = is_page(*file);
    bool allowed = request.method == "GET" || request.method == "HEAD" || (page && request.method == "POST");
    if (!allowed) {
        SiteResponse refused = status_page(405, "Method Not Allowed");
        refused.headers.emplace_back("Allow", page ? "GET, HEAD, POST" : "GET, HEAD");
        return refused;
    }
    std::string path = request.path;
    if (path.back() == '/') path += "index.page";
    if (page) {
        SiteRequest as_page = request;
        as_page.path = path;
        return run_page_request(root, *file, as_page);
    }
    return static_file(*file);
}

}  // namespace host
