/*
 * Speaks just enough HTTP/1.1 over a blocking IPv4 loopback socket for a test to control what goes
 * on the wire. fetch() has request_text() build a request, sends it on a Connection of its own and
 * reads one reply. Received bytes gather in pending_ through fill(); read() cuts one reply off the
 * front and leaves the rest, so pipelined replies come out in order by repeated calls. Failing to
 * connect or send throws, while a reply that does not come is an empty optional.
 */
#include "support/http_client.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "support/machine_paths.h"

namespace test_http {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds scaled(std::chrono::milliseconds deadline) {
#ifdef TAMBERLO257_TEST_TIME_SCALE
    long scale = TAMBERLO257_TEST_TIME_SCALE;
#else
    long scale = 1;
#endif
    // The environment wins over the built-in scale. atol gives 0 for text that is no number, and
    // max lifts that to 1, so the variable cannot shorten a deadline: "5" turns 10 s into 50 s,
    // "0" leaves 10 s.
    if (const char* given = std::getenv("TAMBERLO257_TEST_TIME_SCALE")) scale = std::max(1L, std::atol(given));
    return deadline * scale;
}

Connection::Connection(int port) : Connection(port, std::string()) {}

Connection::Connection(int port, const std::string& from_address) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) throw std::runtime_error("socket failed");
    // The source port stays 0, so the kernel picks one and only the address is fixed.
    if (!from_address.empty()) {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        ::inet_pton(AF_INET, from_address.c_str(), &source.sin_addr);
        // The destructor does not run for a constructor that throws, so the socket is closed by
        // hand here and after a failed connect.
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) {
            ::close(fd_);
            throw std::runtime_error("bind to " + from_address + " failed");
        }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd_);
        throw std::runtime_error("connect failed");
    }
    // With Nagle's algorithm off, small pieces leave at once instead of waiting for the
    // acknowledgement of earlier ones, which matters to tests that trickle bytes.
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

Connection::~Connection() {
    if (fd_ >= 0) ::close(fd_);
}

Connection::Connection(Connection&& other) noexcept : fd_(other.fd_), pending_(std::move(other.pending_)) {
    // Only one object may own the descriptor, or both destructors would close it.
    other.fd_ = -1;
}

void Connection::send(const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // The kernel may take only part of the bytes, so the loop goes on from sent. MSG_NOSIGNAL
        // makes writing to a closed peer an error here instead of a SIGPIPE that would end the
        // test program.
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) throw std::runtime_error("send failed");
        sent += static_cast<size_t>(n);
    }
}

bool Connection::fill(Clock::time_point deadline) {
    // The time left is worked out anew on each call, so a server that trickles bytes cannot
    // stretch the caller's deadline. Less than a millisecond rounds down to 0 and counts as
    // expired. False stands for a timeout, a closed peer and a socket error alike.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd_, POLLIN, 0};
    if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char chunk[65536];
    ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    pending_.append(chunk, static_cast<size_t>(n));
    return true;
}

std::optional<Reply> Connection::read(bool head_only, std::chrono::milliseconds wait) {
    auto deadline = Clock::now() + scaled(wait);
    size_t end;
    // The blank line that ends the head may already be in pending_, received along with the reply
    // before; then nothing is waited for.
    while ((end = pending_.find("\r\n\r\n")) == std::string::npos)
        if (!fill(deadline)) return std::nullopt;
    Reply reply;
    std::string head = pending_.substr(0, end);
    size_t line_end = head.find("\r\n");
    std::string status_line = head.substr(0, line_end);
    // The code sits at characters 9 to 11, so 12 is the least length: "HTTP/1.1 404 Not Found"
    // gives "404".
    if (status_line.size() < 12) return std::nullopt;
    reply.status = std::stoi(status_line.substr(9, 3));
    size_t at = line_end == std::string::npos ? head.size() : line_end + 2;
    while (at < head.size()) {
        size_t next = head.find("\r\n", at);
        if (next == std::string::npos) next = head.size();
        std::string line = head.substr(at, next - at);
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string name = line.substr(0, colon);
            // Header names do not depend on case in HTTP; one spelling in the map lets a test look
            // them up whatever the server wrote. A repeated header keeps its last value.
            std::transform(name.begin(), name.end(), name.begin(), ::tolower);
            size_t value = line.find_first_not_of(' ', colon + 1);
            reply.headers[name] = value == std::string::npos ? std::string() : line.substr(value);
        }
        at = next + 2;
    }
    pending_.erase(0, end + 4);
    // Without a Content-Length the body counts as empty. For a HEAD the announced length must be
    // ignored, or the loop below would wait for bytes that do not come.
    size_t length =
        head_only || reply.headers.count("content-length") == 0 ? 0 : std::stoul(reply.headers["content-length"]);
    while (pending_.size() < length)
        if (!fill(deadline)) return std::nullopt;
    reply.body = pending_.substr(0, length);
    pending_.erase(0, length);
    // Every error page a host test provokes passes here: none may show where the machine keeps things.
    if (reply.status >= 400) {
        // EXPECT_EQ only records the failure, so the caller still gets the reply.
        std::string path = test_support::machine_path_in(reply.body);
        EXPECT_EQ(path, "") << "a path of the machine on the " << reply.status << " page:\n" << reply.body;
    }
    return reply;
}

bool Connection::closed_within(std::chrono::milliseconds wait) {
    auto deadline = Clock::now() + scaled(wait);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fd_, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        char chunk[4096];
        // Bytes that still arrive are thrown away, as only the end of the stream counts; a reset
        // connection counts as closed too.
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) return true;
    }
}

std::string request_text(const std::string& method, const std::string& path, const std::string& body,
                         const std::string& content_type, bool close) {
    std::string text = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (!content_type.empty()) text += "Content-Type: " + content_type + "\r\n";
    // A POST or PUT without a body still says "Content-Length: 0", which tells the server not to
    // expect one.
    if (!body.empty() || method == "POST" || method == "PUT")
        text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    if (close) text += "Connection: close\r\n";
    return text + "\r\n" + body;
}

std::optional<Reply> fetch(int port, const std::string& method, const std::string& path, const std::string& body,
                           const std::string& content_type) {
    Connection connection(port);
    connection.send(request_text(method, path, body, content_type, true));
    return connection.read(method == "HEAD");
}

}  // namespace test_http
