// The HTTP side of the page host: serves the pages and files of a site folder. Each connection is
// handled on one worker thread from start to end, so the per-thread module state carries from one
// page to the next on that thread.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace host {

inline constexpr size_t kMaxRequestBody = 1 << 20;  // larger bodies get 413

struct ServerOptions {
    std::filesystem::path root;
    std::string host = "127.0.0.1";
    int port = 8080;                // 0: any free port
    std::string connection_string;  // given to each worker thread before its first page
    int threads = 8;
    bool log = true;  // one line per request on standard error
};

class HttpSite {
public:
    explicit HttpSite(ServerOptions options);
    ~HttpSite();
    // The port bound, or -1 when the address cannot be used.
    int bind();
    // Serves until stop(); false when it could not.
    bool listen();
    void stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Serves until SIGINT or SIGTERM; returns the exit code. Prints "listening on http://HOST:PORT/".
int serve(const ServerOptions& options);

}  // namespace host
