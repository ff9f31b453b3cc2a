#include "host/http_server.h"

#include <signal.h>

#include <algorithm>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstdio>
#include <memory>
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
          io(make_io(options.io_threads)),
          acceptor(*io.front()),
          retry(*io.front()),
          // A worker thread's module state starts with the server's connection string; after that it
          // is whatever the pages on that thread leave.
          pages(options.threads,
                [cs = options.connection_string] {
                    if (!cs.empty()) shared::SetSharedConnectionString(automation::from_utf8(cs));
                }),
          context{options, pages} {}

    // One event loop per I/O thread: a connection stays on the loop that accepted it, so its
    // handlers never run at once and the loops share no queue.
    static std::vector<std::unique_ptr<asio::io_context>> make_io(int threads) {
        std::vector<std::unique_ptr<asio::io_context>> loops;
        for (int i = 0; i < std::max(1, threads); ++i) loops.push_back(std::make_unique<asio::io_context>(1));
        return loops;
    }

    void accept() {
        asio::io_context& loop = *io[next_loop++ % io.size()];
        acceptor.async_accept(loop, [this](boost::system::error_code ec, tcp::socket socket) {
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
    // Declared before the pool: pages still running when it stops post their answers to these.
    std::vector<std::unique_ptr<asio::io_context>> io;
    tcp::acceptor acceptor;
    asio::steady_timer retry;
    size_t next_loop = 0;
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
    // Each loop waits on its sockets until stop(), even while it has none.
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> keep;
    for (auto& loop : impl_->io) keep.push_back(asio::make_work_guard(*loop));
    std::vector<std::thread> others;
    for (size_t i = 1; i < impl_->io.size(); ++i) others.emplace_back([this, i] { impl_->io[i]->run(); });
    impl_->io.front()->run();
    for (std::thread& t : others) t.join();
    return true;
}

void HttpSite::stop() {
    for (auto& loop : impl_->io) loop->stop();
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
        // Not to end the thread: the watcher waits for SIGTERM in sigwait, and this one makes it return.
        pthread_kill(watcher.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
        watcher.join();
    }
    std::fprintf(stderr, "tamberlo257 serve: stopped\n");
    return ok ? 0 : 1;
}

}  // namespace host
