#include "host/http_server.h"

#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "automation/strings.h"
#include "host/site_handler.h"
#include "shared/module_state.h"

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

thread_local Clock::time_point request_started;
thread_local bool request_timed = false;

// A worker thread's module state starts with the server's connection string; after that it is
// whatever the pages on that thread leave.
void prepare_thread(const std::string& connection_string) {
    thread_local bool prepared = false;
    if (prepared) return;
    prepared = true;
    if (!connection_string.empty())
        shared::SetSharedConnectionString(automation::from_utf8(connection_string));
}

// A decoded path may hold line breaks and other control characters; the log shows them as "?" so a
// request cannot write lines of its own into the log.
std::string printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

void log_request(const httplib::Request& req, const httplib::Response& res) {
    double ms = request_timed ? std::chrono::duration<double, std::milli>(Clock::now() - request_started).count() : 0;
    request_timed = false;
    std::fprintf(stderr, "%s %s %d %.1fms\n", printable(req.method).c_str(), printable(req.path).c_str(), res.status,
                 ms);
}

std::string query_of(const std::string& target) {
    size_t question = target.find('?');
    return question == std::string::npos ? std::string() : target.substr(question + 1);
}

void answer(const ServerOptions& options, const httplib::Request& req, httplib::Response& res) {
    prepare_thread(options.connection_string);
    SiteRequest request;
    request.method = req.method;
    request.path = req.path;
    request.query = query_of(req.target);
    request.body = req.body;
    request.content_type = req.get_header_value("Content-Type");
    request.remote_addr = req.remote_addr;
    for (const auto& [header, variable] : {std::pair{"User-Agent", "HTTP_USER_AGENT"},
                                           {"Referer", "HTTP_REFERER"},
                                           {"Host", "HTTP_HOST"},
                                           {"Cookie", "HTTP_COOKIE"}})
        if (req.has_header(header)) request.server_variables[variable] = req.get_header_value(header);
    request.server_variables["SERVER_NAME"] = options.host;
    SiteResponse response = handle_site_request(options.root, request);
    res.status = response.status;
    for (const auto& [name, value] : response.headers) res.set_header(name, value);
    res.set_content(std::move(response.body), response.content_type);
}

}  // namespace

struct HttpSite::Impl {
    ServerOptions options;
    httplib::Server server;
};

HttpSite::HttpSite(ServerOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    ServerOptions& o = impl_->options;
    httplib::Server& s = impl_->server;
    int threads = o.threads;
    s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    s.set_payload_max_length(kMaxRequestBody);
    s.set_keep_alive_max_count(1000);
    // Headers and body go out in separate writes; without this each response waits for a delayed ACK.
    s.set_tcp_nodelay(true);
    s.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        request_started = Clock::now();
        request_timed = true;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    if (o.log) s.set_logger(log_request);
    auto handler = [&o](const httplib::Request& req, httplib::Response& res) { answer(o, req, res); };
    s.Get(R"(/.*)", handler);
    s.Post(R"(/.*)", handler);
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // Statuses the library sets itself (400, 413, 404 for other methods) get a small page.
        if (!res.body.empty()) return;
        const char* reason = res.status == 413 ? "Payload Too Large" : res.status == 404 ? "Not Found" : "Error";
        SiteResponse page = status_page(res.status, reason);
        res.set_content(page.body, page.content_type);
    });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        SiteResponse page = status_page(500, "Internal Server Error");
        res.status = 500;
        res.set_content(page.body, page.content_type);
    });
}

HttpSite::~HttpSite() = default;

int HttpSite::bind() {
    ServerOptions& o = impl_->options;
    if (o.port == 0) return impl_->server.bind_to_any_port(o.host);
    return impl_->server.bind_to_port(o.host, o.port) ? o.port : -1;
}

bool HttpSite::listen() {
    return impl_->server.listen_after_bind();
}

void HttpSite::stop() {
    impl_->server.stop();
}

int serve(const ServerOptions& options) {
    // SIGINT and SIGTERM go to a thread of their own, which stops the server.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    HttpSite site(options);
    int port = site.bind();
    if (port < 0) {
        std::fprintf(stderr, "tamberlo257 serve: cannot listen on %s:%d\n", options.host.c_str(), options.port);
        return 1;
    }
    std::fprintf(stderr, "tamberlo257 serve: listening on http://%s:%d/ (root %s, %d threads)\n", options.host.c_str(),
                 port, options.root.string().c_str(), options.threads);
    std::thread watcher([&] {
        int signal = 0;
        sigwait(&stop_signals, &signal);
        site.stop();
    });
    bool ok = site.listen();
    // Wake the watcher when the server ended by itself.
    if (watcher.joinable()) {
        pthread_kill(watcher.native_handle(), SIGTERM);
        watcher.join();
    }
    std::fprintf(stderr, "tamberlo257 serve: stopped\n");
    return ok ? 0 : 1;
}

}  // namespace host
