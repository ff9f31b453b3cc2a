#include "host/http_server.h"

#include <signal.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <cstdio>
#include <optional>
#include <thread>
#include <vector>

#include "automation/strings.h"
#include "host/http_session.h"
#include "host/worker_pool.h"
#include "shared/module_state.h"

namespace host {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;

struct HttpSite::Impl {
    explicit Impl(ServerOptions o)
        : options(std::move(o)),
          io(std::max(1, options.io_threads)),
          acceptor(io),
          // A worker thread's module state starts with the server's connection string; after that it
          // is whatever the pages on that thread leave.
          pages(options.threads,
                [cs = options.connection_string] {
                    if (!cs.empty()) shared::module_state().SharedConnectionString = automation::from_utf8(cs);
                }),
          context{options, pages} {}

    void accept() {
        acceptor.async_accept(asio::make_strand(io), [this](boost::system::error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted || !acceptor.is_open()) return;
            if (!ec) {
                start_session(std::move(socket), context);
                return accept();
            }
            // Out of descriptors and the like: try again shortly rather than spinning.
            retry.expires_after(std::chrono::milliseconds(50));
            retry.async_wait([this](boost::system::error_code) { accept(); });
        });
    }

    ServerOptions options;
    asio::io_context io;  // declared before the pool: jobs still running post their answers to it
    tcp::acceptor acceptor;
    asio::steady_timer retry{io};
    WorkerPool pages;
    SessionContext context;
};

HttpSite::HttpSite(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

HttpSite::~HttpSite() = default;

int HttpSite::bind() {
    ServerOptions& o = impl_->options;
    boost::system::error_code ec;
    tcp::endpoint endpoint(asio::ip::make_address(o.host, ec), static_cast<unsigned short>(o.port));
    if (ec) return -1;
    tcp::acceptor& a = impl_->acceptor;
    a.open(endpoint.protocol(), ec);
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        a.close(ec);
        return -1;
    }
    return a.local_endpoint().port();
}

bool HttpSite::listen() {
    if (!impl_->acceptor.is_open()) return false;
    impl_->accept();
    std::vector<std::thread> others;
    for (int i = 1; i < impl_->options.io_threads; ++i) others.emplace_back([this] { impl_->io.run(); });
    impl_->io.run();
    for (std::thread& t : others) t.join();
    return true;
}

void HttpSite::stop() {
    impl_->io.stop();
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
