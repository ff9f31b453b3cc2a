// The HTTP side of the page host: serves the pages and files of a site folder. Connections are
// handled by a few I/O threads that only wait on sockets, so a slow or idle client holds no thread;
// each page runs from start to end on one thread of a separate worker pool, so the per-thread module
// state carries from one page to the next on that thread.
#pragma once

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "host/request_origin.h"

namespace host {

inline constexpr size_t kMaxRequestBody = 1 << 20;  // larger bodies get 413

struct ServerOptions {
    std::filesystem::path root;
    std::string host = "127.0.0.1";
    int port = 8080;                                  // 0: any free port
    std::string connection_string;                    // given to each worker thread before its first page
    int threads = 8;                                  // workers that run pages
    bool log = true;                                  // one line per request on standard error
    int io_threads = 4;                               // threads that read and write sockets and send static files
    std::chrono::milliseconds head_timeout{10'000};   // a request head must arrive within this
    std::chrono::milliseconds body_timeout{30'000};   // and its body within this after the head
    std::chrono::milliseconds idle_timeout{5'000};    // a kept-alive connection with no request closes
    size_t max_body = kMaxRequestBody;                // for every content type; larger gets 413
    size_t max_connections = 10'000;                  // past this many open connections new ones are refused
    size_t body_memory = 256u << 20;                  // request bodies of all connections together; past it 503
    TrustedProxies trusted_proxies{};                 // believed about X-Forwarded-For and X-Forwarded-Proto
    std::chrono::milliseconds drain_timeout{30'000};  // on SIGTERM, running pages get this long to finish
};

class HttpSite {
public:
    explicit HttpSite(ServerOptions options);
    ~HttpSite();
    // The port bound, or -1 when the address cannot be used (bind_error() then says why).
    int bind();
    const std::string& bind_error() const;
    // Serves until stop(); false when it could not.
    bool listen();
    // Stops accepting and closes every connection; listen() then returns. Safe from any thread.
    void stop();
    // Stops accepting, lets the requests being answered finish (for at most limit), then stop()s.
    // Gives how many were still unanswered at the limit. Not from an I/O thread.
    size_t drain(std::chrono::milliseconds limit);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Blocks SIGINT and SIGTERM in the calling thread and the threads it starts from now on, so that
// serve() receives them; call it before starting any thread of the program.
sigset_t block_stop_signals();

// Serves until SIGINT or SIGTERM, then drains; returns the exit code. Prints "listening on
// http://HOST:PORT/" when it listens and "stopped" when it is done.
int serve(const ServerOptions& options);

}  // namespace host
