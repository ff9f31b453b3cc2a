// One HTTP/1.1 connection of the page host: reads requests one after another (pipelined ones
// included, answered in order), gives pages to the worker pool and answers everything else on the
// I/O thread. Waiting for a head, a body or the next request holds no thread; each wait has its
// deadline.
#pragma once

#include <atomic>
#include <boost/asio/ip/tcp.hpp>

#include "host/body_budget.h"
#include "host/http_server.h"
#include "host/worker_pool.h"

namespace host {

// What the connections of one server share.
struct HostState {
    explicit HostState(size_t body_memory) : bodies(body_memory) {}
    BodyBudget bodies;
    std::atomic<size_t> connections{0};  // open
    std::atomic<size_t> busy{0};         // requests read whole and not yet answered
    std::atomic<bool> draining{false};   // finish what is being answered, read no further requests
};

struct SessionContext {
    const ServerOptions& options;
    WorkerPool& pages;
    HostState& state;
};

void start_session(boost::asio::ip::tcp::socket socket, const SessionContext& context);

}  // namespace host
