#include "host/http_session.h"

#include <sys/socket.h>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <optional>

#include "host/form_data.h"
#include "host/site_handler.h"

namespace host {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
using Clock = std::chrono::steady_clock;

constexpr size_t kMaxHead = 16 * 1024;  // request line and header fields together

// A decoded path may hold line breaks and other control characters; the log shows them as "?" so a
// request cannot write lines of its own into the log.
std::string printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

SiteRequest site_request(const http::request<http::string_body>& req, const std::string& remote_addr,
                         const ServerOptions& options) {
    SiteRequest request;
    request.method = std::string(req.method_string());
    std::string_view target(req.target().data(), req.target().size());
    size_t question = target.find('?');
    request.path = percent_decode(target.substr(0, question), false);
    if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
    request.content_type = std::string(req[http::field::content_type]);
    request.remote_addr = remote_addr;
    for (const auto& [field, variable] : {std::pair{http::field::user_agent, "HTTP_USER_AGENT"},
                                          {http::field::referer, "HTTP_REFERER"},
                                          {http::field::host, "HTTP_HOST"},
                                          {http::field::cookie, "HTTP_COOKIE"}}) {
        auto found = req.find(field);
        if (found != req.end()) request.server_variables[variable] = std::string(found->value());
    }
    request.server_variables["SERVER_NAME"] = options.host;
    return request;
}

// The site's answer, or the 500 page when answering failed outside a page (pages trap their own).
template <typename Answer>
SiteResponse guarded_answer(Answer&& answer) {
    try {
        return answer();
    } catch (const std::exception&) {
        return status_page(500, "Internal Server Error");
    }
}

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(boost::asio::ip::tcp::socket socket, const SessionContext& context)
        : stream_(std::move(socket)), context_(context), options_(context.options) {
        boost::system::error_code ec;
        auto endpoint = stream_.socket().remote_endpoint(ec);
        if (!ec) remote_addr_ = endpoint.address().to_string();
        stream_.socket().set_option(boost::asio::ip::tcp::no_delay(true), ec);
    }

    void start() {
        boost::asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->await_request(); });
    }

private:
    // The next request's first bytes: a new connection has the head deadline, a kept-alive one the
    // idle deadline. Pipelined bytes already read go straight to the head.
    void await_request() {
        if (buffer_.size() > 0) return read_head();
        stream_.expires_after(served_ == 0 ? options_.head_timeout : options_.idle_timeout);
        stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](beast::error_code ec, size_t n) {
            if (ec) return self->close();
            self->buffer_.commit(n);
            self->read_head();
        });
    }

    void read_head() {
        parser_.emplace();
        parser_->header_limit(kMaxHead);
        parser_->body_limit(options_.max_body);
        stream_.expires_after(options_.head_timeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = shared_from_this()](beast::error_code ec, size_t) { self->on_head(ec); });
    }

    void on_head(beast::error_code ec) {
        if (ec) return refuse(ec);
        started_ = Clock::now();
        auto& head = parser_->get();
        if (auto length = parser_->content_length(); length && *length > options_.max_body)
            return refuse(http::error::body_limit);
        if (beast::iequals(head[http::field::expect], "100-continue")) {
            auto go_on = std::make_shared<http::response<http::empty_body>>(http::status::continue_, head.version());
            stream_.expires_after(options_.body_timeout);
            return http::async_write(stream_, *go_on, [self = shared_from_this(), go_on](beast::error_code ec, size_t) {
                if (ec) return self->close();
                self->read_body();
            });
        }
        read_body();
    }

    void read_body() {
        stream_.expires_after(options_.body_timeout);
        http::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->refuse(ec);
            self->answer();
        });
    }

    // A request that could not be read: a status page for what the client can mend, silence for a
    // connection that ended or ran out of time. Either way the connection closes.
    void refuse(beast::error_code ec) {
        if (ec == http::error::body_limit) return send_status(413, "Payload Too Large");
        if (ec == http::error::header_limit) return send_status(431, "Request Header Fields Too Large");
        if (ec.category() == beast::error_code(http::error::end_of_stream).category() &&
            ec != http::error::end_of_stream && ec != http::error::partial_message)
            return send_status(400, "Bad Request");
        close();
    }

    void send_status(int status, const char* reason) {
        started_ = Clock::now();
        keep_alive_ = false;
        method_ = "-";
        path_ = "-";
        send(status_page(status, reason));
    }

    void answer() {
        http::request<http::string_body> req = parser_->release();
        parser_.reset();
        keep_alive_ = req.keep_alive();
        head_only_ = req.method() == http::verb::head;
        version_ = req.version();
        SiteRequest request = site_request(req, remote_addr_, options_);
        request.body = std::move(req.body());
        method_ = request.method;
        path_ = request.path;
        std::variant<SiteResponse, PageTarget> routed;
        try {
            routed = route_site_request(options_.root, request);
        } catch (const std::exception&) {
            routed = status_page(500, "Internal Server Error");
        }
        if (auto* page = std::get_if<PageTarget>(&routed)) {
            // The page runs on a worker; the connection waits for it without a deadline.
            stream_.expires_never();
            context_.pages.post([self = shared_from_this(), page = std::move(*page), request = std::move(request)] {
                self->send_from_worker(
                    guarded_answer([&] { return run_site_page(self->options_.root, page, request); }));
            });
            return;
        }
        send(std::get<SiteResponse>(std::move(routed)));
    }

    void send(SiteResponse response) {
        prepare(std::move(response));
        stream_.expires_after(options_.body_timeout);
        http::async_write(stream_, *response_,
                          [self = shared_from_this()](beast::error_code ec, size_t) { self->sent(ec); });
        log();
    }

    // On the worker that ran the page, while the connection waits for it and nothing else uses the
    // socket: the answer goes out at once with one non-blocking send, instead of after a wake-up of
    // the I/O thread. What the socket does not take (a slow reader, a long answer) the I/O thread
    // writes on, under the body deadline, so no worker waits for a client.
    void send_from_worker(SiteResponse response) {
        prepare(std::move(response));
        auto bytes = std::make_shared<std::string>(serialized(*response_));
        response_.reset();
        size_t sent_bytes = 0;
        bool failed = false;
        while (sent_bytes < bytes->size()) {
            const ssize_t n = ::send(stream_.socket().native_handle(), bytes->data() + sent_bytes,
                                     bytes->size() - sent_bytes, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n > 0) {
                sent_bytes += static_cast<size_t>(n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                failed = !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
                break;
            }
        }
        log();  // once the answer is on its way: the log line is not on the request's path
        boost::asio::post(stream_.get_executor(), [self = shared_from_this(), bytes, sent_bytes, failed] {
            if (failed) return self->close();
            if (sent_bytes == bytes->size()) return self->sent({});
            self->stream_.expires_after(self->options_.body_timeout);
            boost::asio::async_write(self->stream_, boost::asio::buffer(*bytes) + sent_bytes,
                                     [self, bytes](beast::error_code ec, size_t) { self->sent(ec); });
        });
    }

    // The response message for this request.
    void prepare(SiteResponse response) {
        response_.emplace(static_cast<http::status>(response.status), version_);
        auto& res = *response_;
        res.set(http::field::content_type, response.content_type);
        for (auto& [name, value] : response.headers) res.insert(name, value);
        res.keep_alive(keep_alive_);
        res.body() = std::move(response.body);
        res.prepare_payload();
        if (head_only_) res.body().clear();  // the GET's Content-Length, without the body
        status_ = response.status;
        answered_ = Clock::now();
    }

    static std::string serialized(http::response<http::string_body>& res) {
        std::string bytes;
        bytes.reserve(res.body().size() + 512);
        http::serializer<false, http::string_body> serializer(res);
        beast::error_code ec;
        while (!ec && !serializer.is_done()) {
            serializer.next(ec, [&](beast::error_code&, const auto& buffers) {
                for (const auto& buffer : beast::buffers_range_ref(buffers))
                    bytes.append(static_cast<const char*>(buffer.data()), buffer.size());
                serializer.consume(beast::buffer_bytes(buffers));
            });
        }
        return bytes;
    }

    // The answer is out: the next request, or the end of the connection.
    void sent(beast::error_code ec) {
        response_.reset();
        if (ec) return close();
        if (!keep_alive_) return finish();
        ++served_;
        head_only_ = false;
        await_request();
    }

    // The request's line in the log: method, path, status and the time to the answer.
    void log() {
        if (!options_.log) return;
        double ms = std::chrono::duration<double, std::milli>(answered_ - started_).count();
        std::fprintf(stderr, "%s %s %d %.1fms\n", printable(method_).c_str(), printable(path_).c_str(), status_, ms);
    }

    // Ends a connection after its last answer: stops sending, then reads and drops what the client
    // still sends (the rest of a refused body) for a moment, so closing does not reset the
    // connection before the client has read the answer.
    void finish() {
        beast::error_code ec;
        stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ec);
        stream_.expires_after(std::chrono::seconds(1));
        drain();
    }

    void drain() {
        buffer_.clear();
        stream_.async_read_some(buffer_.prepare(64 * 1024), [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->close();
            self->drain();
        });
    }

    void close() {
        beast::error_code ec;
        stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ec);
        stream_.close();
    }

    beast::tcp_stream stream_;
    SessionContext context_;
    const ServerOptions& options_;
    std::string remote_addr_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::string_body>> response_;
    Clock::time_point started_, answered_;
    int status_ = 0;             // of the answer, for the log
    std::string method_, path_;  // for the log
    unsigned version_ = 11;
    bool keep_alive_ = true;
    bool head_only_ = false;
    size_t served_ = 0;
};

}  // namespace

void start_session(boost::asio::ip::tcp::socket socket, const SessionContext& context) {
    std::make_shared<Session>(std::move(socket), context)->start();
}

}  // namespace host
