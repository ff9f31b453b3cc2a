#include "host/http_server.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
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
          state(options.body_memory),
          context{options, pages, state} {}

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
                if (state.connections.load(std::memory_order_relaxed) >= options.max_connections)
                    refuse(socket);
                else
                    start_session(std::move(socket), context);
                return accept();
            }
            // Out of descriptors and the like: try again shortly rather than spinning.
            retry.expires_after(std::chrono::milliseconds(50));
            retry.async_wait([this](boost::system::error_code) { accept(); });
        });
    }

    // Past the connection cap: a short 503 if the socket takes it at once, then the connection closes.
    static void refuse(tcp::socket& socket) {
        static constexpr char kBusy[] =
            "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 2\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        [[maybe_unused]] ssize_t sent =
            ::send(socket.native_handle(), kBusy, sizeof kBusy - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
        boost::system::error_code ec;
        socket.shutdown(tcp::socket::shutdown_send, ec);
        socket.close(ec);
    }

    ServerOptions options;
    std::string bind_error;
    // Declared before the pool: pages still running when it stops post their answers to these.
    std::vector<std::unique_ptr<asio::io_context>> io;
    tcp::acceptor acceptor;
    asio::steady_timer retry;
    size_t next_loop = 0;
    WorkerPool pages;
    HostState state;
    SessionContext context;
};

HttpSite::HttpSite(ServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

HttpSite::~HttpSite() = default;

int HttpSite::bind() {
    ServerOptions& o = impl_->options;
    boost::system::error_code ec;
    tcp::endpoint endpoint(asio::ip::make_address(o.host, ec), static_cast<unsigned short>(o.port));
    if (ec) {
        impl_->bind_error = "'" + o.host + "' is not an IP address";
        return -1;
    }
    tcp::acceptor& a = impl_->acceptor;
    a.open(endpoint.protocol(), ec);
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        impl_->bind_error = ec.message();
        boost::system::error_code ignored;
        a.close(ignored);
        return -1;
    }
    return a.local_endpoint().port();
}

const std::string& HttpSite::bind_error() const {
    return impl_->bind_error;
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

size_t HttpSite::drain(std::chrono::milliseconds limit) {
    HostState& state = impl_->state;
    state.draining = true;
    // Closing the listening socket makes the system refuse new connections; it belongs to loop 0.
    asio::post(*impl_->io.front(), [this] {
        boost::system::error_code ec;
        impl_->acceptor.close(ec);
    });
    const auto until = std::chrono::steady_clock::now() + limit;
    while (state.busy.load() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const size_t left = state.busy.load();
    stop();
    return left;
}

namespace {

// Room for the connection cap in the descriptor limit, as far as the hard limit allows.
void raise_descriptor_limit(size_t connections) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    const rlim_t wanted = static_cast<rlim_t>(connections) + 256;  // the database, the files being sent, ...
    if (limit.rlim_cur >= wanted) return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

sigset_t block_stop_signals() {
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    return stop_signals;
}

int serve(const ServerOptions& options) {
    // SIGINT and SIGTERM go to a thread of their own, which drains and stops the server.
    sigset_t stop_signals = block_stop_signals();

    raise_descriptor_limit(options.max_connections);
    HttpSite site(options);
    int port = site.bind();
    if (port < 0) {
        std::fprintf(stderr, "tamberlo257 serve: cannot listen on %s:%d: %s\n", options.host.c_str(), options.port,
                     site.bind_error().c_str());
        return 1;
    }
    std::fprintf(stderr, "tamberlo257 serve: listening on http://%s:%d/ (root %s, %d threads)\n", options.host.c_str(),
                 port, options.root.string().c_str(), options.threads);
    std::atomic<bool> ended{false};
    std::thread watcher([&] {
        int signal = 0;
        sigwait(&stop_signals, &signal);
        if (ended) return;
        std::fprintf(stderr, "tamberlo257 serve: %s, finishing the requests being answered\n",
                     signal == SIGTERM ? "SIGTERM" : "SIGINT");
        if (size_t left = site.drain(options.drain_timeout))
            std::fprintf(stderr, "tamberlo257 serve: %zu requests still running after %llds were cut off\n", left,
                         static_cast<long long>(options.drain_timeout.count() / 1000));
    });
    bool ok = site.listen();
    // Wake the watcher when the server ended by itself.
    ended = true;
    // Not to end the thread: the watcher waits for SIGTERM in sigwait, and this one makes it return.
    pthread_kill(watcher.native_handle(), SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
    watcher.join();
    std::fprintf(stderr, "tamberlo257 serve: stopped\n");
    return ok ? 0 : 1;
}

}  // namespace host
