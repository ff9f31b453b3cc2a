// A plain HTTP/1.1 client over a loopback socket for host tests: sends raw bytes, reads answers
// one by one (Content-Length bodies), so tests can pipeline, trickle bytes or hold connections.
#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>

namespace test_http {

// A deadline of a test, longer where everything runs slower: under the sanitizers (built in) or as
// the environment's TAMBERLO257_TEST_TIME_SCALE says.
std::chrono::milliseconds scaled(std::chrono::milliseconds deadline);

struct Reply {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
    std::string header(const std::string& name) const {
        auto found = headers.find(name);
        return found == headers.end() ? std::string() : found->second;
    }
};

class Connection {
public:
    explicit Connection(int port);  // throws std::runtime_error when it cannot connect
    // From a loopback address of its own ("127.0.0.2"), as a client on another machine would.
    Connection(int port, const std::string& from_address);
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection(const Connection&) = delete;

    void send(const std::string& bytes);
    // The next answer; nullopt when the connection closed or nothing came in time (each wait here
    // is scaled, see above). head_only: the
    // answer to a HEAD, whose Content-Length announces a body that is not sent. An error page that
    // shows a path of the machine fails the test.
    std::optional<Reply> read(bool head_only = false, std::chrono::milliseconds wait = std::chrono::seconds(10));
    // True when the server closes the connection within wait.
    bool closed_within(std::chrono::milliseconds wait);

private:
    bool fill(std::chrono::steady_clock::time_point deadline);
    int fd_ = -1;
    std::string pending_;
};

// "METHOD PATH HTTP/1.1" with Host, the body's Content-Length and Content-Type when given.
std::string request_text(const std::string& method, const std::string& path, const std::string& body = {},
                         const std::string& content_type = {}, bool close = false);

// One request on a connection of its own.
std::optional<Reply> fetch(int port, const std::string& method, const std::string& path, const std::string& body = {},
                           const std::string& content_type = {});

}  // namespace test_http
