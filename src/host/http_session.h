// One HTTP/1.1 connection of the page host: reads requests one after another (pipelined ones
// included, answered in order), gives pages to the worker pool and answers everything else on the
// I/O thread. Waiting for a head, a body or the next request holds no thread; each wait has its
// deadline.
#pragma once

#include <boost/asio/ip/tcp.hpp>

#include "host/http_server.h"
#include "host/worker_pool.h"

namespace host {

struct SessionContext {
    const ServerOptions& options;
    WorkerPool& pages;
};

void start_session(boost::asio::ip::tcp::socket socket, const SessionContext& context);

}  // namespace host
