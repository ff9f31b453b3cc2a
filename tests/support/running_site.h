// A page host on a free loopback port, serving from a thread of its own until the object goes.
#pragma once

#include <filesystem>
#include <thread>

#include "host/http_server.h"

namespace test_support {

class RunningSite {
public:
    explicit RunningSite(host::ServerOptions options) : site_(std::move(options)) {
        port_ = site_.bind();
        if (port_ > 0) thread_ = std::thread([this] { site_.listen(); });
    }
    ~RunningSite() {
        site_.stop();
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }
    host::HttpSite& site() { return site_; }

private:
    host::HttpSite site_;
    int port_ = -1;
    std::thread thread_;
};

// Options for a test server: any free port, 4 workers, 2 I/O threads, no log.
inline host::ServerOptions site_options(const std::filesystem::path& root) {
    host::ServerOptions o;
    o.root = root;
    o.port = 0;
    o.threads = 4;
    o.io_threads = 2;
    o.log = false;
    return o;
}

}  // namespace test_support
