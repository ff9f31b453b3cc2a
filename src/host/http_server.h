// The HTTP side of the page host: serves the pages and files of a site folder. Connections are
// handled by a few I/O threads that only wait on sockets, so a slow or idle client holds no thread;
// each page runs from start to end on one thread of a separate worker pool, so the per-thread module
// state carries from one page to the next on that thread.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace host {

inline constexpr size_t kMaxRequestBody = 1 << 20;  // larger bodies get 413

struct ServerOptions {
    std::filesystem::path root;
    std::string host = "127.0.0.1";
    int port = 8080;                                 // 0: any free port
    std::string connection_string;                   // given to each worker thread before its first page
    int threads = 8;                                 // workers that run pages
    bool log = true;                                 // one line per request on standard error
    int io_threads = 4;                              // threads that read and write sockets and send static files
    std::chrono::milliseconds head_timeout{10'000};  // a request head must arrive within this
    std::chrono::milliseconds body_timeout{30'000};  // and its body within this after the head
    std::chrono::milliseconds idle_timeout{5'000};   // a kept-alive connection with no request closes
    size_t max_body = kMaxRequestBody;               // for every content type; larger gets 413
};

class HttpSite {
public:
    explicit HttpSite(ServerOptions options);
    ~HttpSite();
    // The port bound, or -1 when the address cannot be used.
    int bind();
    // Serves until stop(); false when it could not.
    bool listen();
    // Stops accepting and closes every connection; listen() then returns. Safe from any thread.
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Serves until SIGINT or SIGTERM; returns the exit code. Prints "listening on http://HOST:PORT/".
int serve(const ServerOptions& options);

}  // namespace host
