#include "host/http_session.h"

#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>

#include "host/request_head.h"
#include "host/site_handler.h"
#include "host/static_files.h"

namespace host {

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace asio = boost::asio;
using Clock = std::chrono::steady_clock;

constexpr size_t kFileTurn = 1 << 20;  // bytes of a file sent before other connections get a turn

// A decoded path may hold line breaks and other control characters; the log shows them as "?" so a
// request cannot write lines of its own into the log.
std::string printable(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return text;
}

// The site's answer, or the 500 page when answering failed outside a page (pages trap their own).
template <typename Answer>
SiteResponse guarded_answer(Answer&& answer, bool log) {
    try {
        return answer();
    } catch (const std::exception& e) {
        if (log) std::fprintf(stderr, "tamberlo257 serve: answering failed: %s\n", e.what());
        return status_page(500, "Internal Server Error");
    }
}

// Writes as much of the buffers as the socket takes now, without waiting; how much it took, or
// nullopt when the connection failed.
std::optional<size_t> send_now(int fd, const iovec* parts, int count) {
    msghdr message{};
    message.msg_iov = const_cast<iovec*>(parts);
    message.msg_iovlen = static_cast<size_t>(count);
    for (;;) {
        ssize_t n = ::sendmsg(fd, &message, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0) return static_cast<size_t>(n);
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return std::nullopt;
    }
}

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(asio::ip::tcp::socket socket, const SessionContext& context)
        : socket_(std::move(socket)),
          context_(context),
          options_(context.options),
          state_(context.state),
          timer_(socket_.get_executor()) {
        state_.connections.fetch_add(1, std::memory_order_relaxed);
        boost::system::error_code ec;
        auto endpoint = socket_.remote_endpoint(ec);
        if (!ec) peer_ = endpoint.address();
        socket_.set_option(asio::ip::tcp::no_delay(true), ec);
        socket_.non_blocking(true, ec);  // sendfile relies on it
        head_deadline_ = Clock::now() + options_.head_timeout;
    }

    ~Session() {
        if (file_fd_ >= 0) ::close(file_fd_);
        end_answer();
        state_.connections.fetch_sub(1, std::memory_order_relaxed);
    }

    void start() {
        asio::dispatch(socket_.get_executor(), [self = shared_from_this()] { self->await_request(); });
    }

private:
    // The next request's first bytes: a new connection waits under its head deadline (from the
    // accept), a kept-alive one under the idle deadline. The head's own deadline starts with its
    // first byte.
    void await_request() {
        if (buffer_.size() > 0) {
            head_deadline_ = Clock::now() + options_.head_timeout;
            return read_head();
        }
        if (served_ == 0)
            expires_at(head_deadline_);
        else
            expires_after(options_.idle_timeout);
        socket_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](beast::error_code ec, size_t n) {
            if (ec) return self->close();
            self->buffer_.commit(n);
            if (self->served_ > 0) self->head_deadline_ = Clock::now() + self->options_.head_timeout;
            self->read_head();
        });
    }

    void read_head() {
        parser_.emplace();
        parser_->header_limit(kMaxHead);
        parser_->body_limit(options_.max_body);
        head_bytes_ = 0;
        parse_head();
    }

    // Parses what is buffered; reads more while the head is incomplete. The limit counts the whole
    // head, request line included.
    void parse_head() {
        beast::error_code ec;
        size_t used = parser_->put(buffer_.data(), ec);
        buffer_.consume(used);
        head_bytes_ += used;
        if (ec == http::error::need_more) {
            if (head_bytes_ + buffer_.size() > kMaxHead) return refuse(http::error::header_limit);
            expires_at(head_deadline_);
            socket_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](beast::error_code ec, size_t n) {
                if (ec) return self->close();
                self->buffer_.commit(n);
                self->parse_head();
            });
            return;
        }
        if (ec) return refuse(ec);
        if (head_bytes_ > kMaxHead) return refuse(http::error::header_limit);
        on_head();
    }

    void on_head() {
        started_ = Clock::now();
        auto& head = parser_->get();
        if (auto refusal = framing_refusal(head)) return send_status(refusal->status, refusal->reason);
        auto length = parser_->content_length();
        if (length && *length > options_.max_body) return refuse(http::error::body_limit);
        body_share_ = std::make_shared<BodyBudget::Share>(state_.bodies);
        if (length && !body_share_->grow_to(*length)) return send_busy();
        body_deadline_ = Clock::now() + options_.body_timeout;
        parser_->eager(true);
        if (!parser_->is_done() && beast::iequals(head[http::field::expect], "100-continue")) {
            auto go_on = std::make_shared<http::response<http::empty_body>>(http::status::continue_, head.version());
            expires_at(body_deadline_);
            return http::async_write(socket_, *go_on, [self = shared_from_this(), go_on](beast::error_code ec, size_t) {
                if (ec) return self->close();
                self->parse_body();
            });
        }
        parse_body();
    }

    // Parses what is buffered of the body; reads more until it is whole. A chunked body takes its
    // share of the budget as it grows.
    void parse_body() {
        beast::error_code ec;
        while (!parser_->is_done() && buffer_.size() > 0) {
            size_t used = parser_->put(buffer_.data(), ec);
            buffer_.consume(used);
            if (ec == http::error::need_more) {
                ec = {};
                break;
            }
            if (ec) return refuse(ec);
            if (used == 0) break;
        }
        if (parser_->chunked() && !body_share_->grow_to(parser_->get().body().size())) return send_busy();
        if (parser_->is_done()) return answer();
        expires_at(body_deadline_);
        socket_.async_read_some(buffer_.prepare(64 * 1024),
                                [self = shared_from_this()](beast::error_code ec, size_t n) {
                                    if (ec) return self->close();
                                    self->buffer_.commit(n);
                                    self->parse_body();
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

    // The bodies being read already fill the budget: come back shortly.
    void send_busy() {
        body_share_.reset();
        SiteResponse busy = status_page(503, "Service Unavailable");
        busy.headers.emplace_back("Retry-After", "2");
        refuse_with(std::move(busy));
    }

    void send_status(int status, const char* reason) { refuse_with(status_page(status, reason)); }

    void refuse_with(SiteResponse response) {
        started_ = Clock::now();
        keep_alive_ = false;
        method_ = "-";
        path_ = "-";
        version_ = 11;
        send(std::move(response));
    }

    void answer() {
        http::request<http::string_body> req = parser_->release();
        parser_.reset();
        keep_alive_ = req.keep_alive() && !state_.draining.load(std::memory_order_relaxed);
        head_only_ = req.method() == http::verb::head;
        version_ = req.version();
        SiteRequest request = site_request(req);
        method_ = request.method;
        path_ = request.path;
        answering_ = true;
        state_.busy.fetch_add(1, std::memory_order_relaxed);
        SiteRoute routed;
        try {
            routed = route_site_request(options_.root, request);
        } catch (const std::exception& e) {
            if (options_.log) std::fprintf(stderr, "tamberlo257 serve: answering failed: %s\n", e.what());
            routed = status_page(500, "Internal Server Error");
        }
        if (auto* page = std::get_if<PageTarget>(&routed)) {
            // The page runs on a worker; the connection waits for it without a deadline. The body's
            // share of the budget goes back when the page is done with the body.
            add_client_fields(request, req, peer_, options_.trusted_proxies, options_.host);
            request.body = std::move(req.body());
            expires_never();
            context_.pages.post([self = shared_from_this(), page = std::move(*page), request = std::move(request),
                                 share = std::move(body_share_)] {
                self->send_from_worker(guarded_answer([&] { return run_site_page(self->options_.root, page, request); },
                                                      self->options_.log));
            });
            return;
        }
        body_share_.reset();
        if (auto* file = std::get_if<StaticAnswer>(&routed)) return send_static(*file);
        send(std::get<SiteResponse>(std::move(routed)));
    }

    void send(SiteResponse response) {
        prepare(std::move(response));
        expires_after(options_.body_timeout);
        http::async_write(socket_, *response_,
                          [self = shared_from_this()](beast::error_code ec, size_t) { self->sent(ec); });
        log();
    }

    // On the worker that ran the page, while the connection waits for it and nothing else uses the
    // socket: the answer goes out at once with one non-blocking send, instead of after a wake-up of
    // the I/O thread. What the socket does not take (a slow reader, a long answer) the I/O thread
    // writes on, under the body deadline, so no worker waits for a client.
    void send_from_worker(SiteResponse response) {
        if (options_.log && !response.log_detail.empty())
            std::fprintf(stderr, "tamberlo257 serve: %s failed: %s\n", printable(path_).c_str(),
                         printable(response.log_detail).c_str());
        prepare(std::move(response));
        auto bytes = std::make_shared<std::string>(serialized(*response_));
        response_.reset();
        iovec part{bytes->data(), bytes->size()};
        std::optional<size_t> taken = send_now(socket_.native_handle(), &part, 1);
        log();  // once the answer is on its way: the log line is not on the request's path
        asio::post(socket_.get_executor(), [self = shared_from_this(), bytes, taken] {
            if (!taken) return self->close();
            self->write_rest({asio::buffer(*bytes) + *taken}, bytes, nullptr, [self] { self->sent({}); });
        });
    }

    // A static file: its head, then its bytes from memory (a small file) or from disk.
    void send_static(const StaticAnswer& answer) {
        status_ = answer.not_modified ? 304 : 200;
        answered_ = Clock::now();
        log();
        const bool body = !answer.not_modified && !head_only_;
        if (!body || answer.file->content) {
            auto head = std::make_shared<std::string>(static_head(*answer.file, answer.not_modified));
            auto content = body ? answer.file->content : nullptr;
            return send_parts(head, content, [self = shared_from_this()] { self->sent({}); });
        }
        auto opened = open_for_sending(answer.file);
        if (!opened) return send(status_page(404, "Not Found"));
        file_fd_ = opened->fd;
        file_offset_ = 0;
        file_size_ = opened->file->size;
        auto head = std::make_shared<std::string>(static_head(*opened->file, false));
        send_parts(head, nullptr, [self = shared_from_this()] { self->send_file(); });
    }

    std::string static_head(const CachedFile& file, bool not_modified) const {
        std::string head = version_ == 10 ? "HTTP/1.0 " : "HTTP/1.1 ";
        head += not_modified ? "304 Not Modified\r\n" : "200 OK\r\n";
        head += not_modified ? file.validators : file.fields;
        if (!keep_alive_)
            head += "Connection: close\r\n";
        else if (version_ == 10)
            head += "Connection: keep-alive\r\n";
        return head += "\r\n";
    }

    // The head and the bytes after it: what the socket takes at once, then the rest under the body
    // deadline; then next().
    template <typename Next>
    void send_parts(std::shared_ptr<std::string> head, std::shared_ptr<const std::string> content, Next next) {
        iovec parts[2] = {{head->data(), head->size()},
                          {content ? const_cast<char*>(content->data()) : nullptr, content ? content->size() : 0}};
        std::optional<size_t> taken = send_now(socket_.native_handle(), parts, content ? 2 : 1);
        if (!taken) return close();
        const size_t total = head->size() + (content ? content->size() : 0);
        if (*taken == total) return next();
        std::vector<asio::const_buffer> rest;
        if (*taken < head->size()) {
            rest.push_back(asio::buffer(*head) + *taken);
            if (content) rest.push_back(asio::buffer(*content));
        } else {
            rest.push_back(asio::buffer(*content) + (*taken - head->size()));
        }
        write_rest(std::move(rest), head, content, std::move(next));
    }

    template <typename Next>
    void write_rest(std::vector<asio::const_buffer> rest, std::shared_ptr<std::string> head,
                    std::shared_ptr<const std::string> content, Next next) {
        if (asio::buffer_size(rest) == 0) return next();
        expires_after(options_.body_timeout);
        asio::async_write(socket_, rest,
                          [self = shared_from_this(), head, content, next](beast::error_code ec, size_t) mutable {
                              if (ec) return self->close();
                              next();
                          });
    }

    // The open file in pieces with sendfile, waiting for the socket when it is full (under the body
    // deadline for each wait) and letting other connections have a turn after each megabyte.
    void send_file() {
        size_t this_turn = 0;
        while (file_offset_ < file_size_) {
            const size_t piece = static_cast<size_t>(std::min<off_t>(file_size_ - file_offset_, 256 * 1024));
            ssize_t n = ::sendfile(socket_.native_handle(), file_fd_, &file_offset_, piece);
            if (n > 0) {
                this_turn += static_cast<size_t>(n);
                if (this_turn >= kFileTurn)
                    return asio::post(socket_.get_executor(), [self = shared_from_this()] { self->send_file(); });
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return await_writable();
            return close();  // the file shrank under us or the connection failed: the length cannot be kept
        }
        ::close(file_fd_);
        file_fd_ = -1;
        sent({});
    }

    void await_writable() {
        expires_after(options_.body_timeout);  // a client that stopped reading
        socket_.async_wait(asio::socket_base::wait_write, [self = shared_from_this()](beast::error_code ec) {
            if (ec) return self->close();
            self->send_file();
        });
    }

    // The deadline of the wait in progress. One timer serves every wait of the connection: it is set
    // again only when a deadline comes before the time it is set for, and when it fires before the
    // deadline it waits on, so most requests neither set nor cancel it.
    void expires_at(Clock::time_point deadline) {
        deadline_ = deadline;
        if (!timer_set_ || deadline < timer_at_) set_timer(deadline);
    }
    void expires_after(Clock::duration wait) { expires_at(Clock::now() + wait); }
    void expires_never() { deadline_ = Clock::time_point::max(); }

    void set_timer(Clock::time_point at) {
        timer_set_ = true;
        timer_at_ = at;
        timer_.expires_at(at);  // a wait set before ends as aborted
        timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec == asio::error::operation_aborted) return;
            self->timer_set_ = false;
            if (self->closed_ || self->deadline_ == Clock::time_point::max()) return;
            if (Clock::now() < self->deadline_) return self->set_timer(self->deadline_);
            self->close();  // the wait in progress ends as aborted
        });
    }

    // The response message for this request.
    void prepare(SiteResponse response) {
        keep_alive_ = keep_alive_ && !state_.draining.load(std::memory_order_relaxed);  // drained while it ran
        response_.emplace(static_cast<http::status>(response.status), version_);
        auto& res = *response_;
        if (!response.content_type.empty()) res.set(http::field::content_type, response.content_type);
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

    // This request is answered (or never will be): the host no longer waits for it.
    void end_answer() {
        if (!answering_) return;
        answering_ = false;
        state_.busy.fetch_sub(1, std::memory_order_relaxed);
    }

    // The answer is out: the next request, or the end of the connection.
    void sent(beast::error_code ec) {
        response_.reset();
        end_answer();
        if (ec) return close();
        if (!keep_alive_ || state_.draining.load(std::memory_order_relaxed)) return finish();
        ++served_;
        head_only_ = false;
        // A kept-alive connection waits with no more buffer than a head needs.
        if (buffer_.size() == 0 && buffer_.capacity() > 4096) buffer_.shrink_to_fit();
        await_request();
    }

    // The request's line in the log: method, path, status and the time to the answer.
    void log() {
        if (!options_.log) return;
        double ms = std::chrono::duration<double, std::milli>(answered_ - started_).count();
        std::string line = printable(method_);
        line += ' ';
        line += printable(path_);
        char number[48];
        auto end = std::to_chars(number, number + sizeof number, status_).ptr;
        *end++ = ' ';
        end = std::to_chars(end, number + sizeof number - 4, ms, std::chars_format::fixed, 1).ptr;
        line += ' ';
        line.append(number, end);
        line += "ms\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }

    // Ends a connection after its last answer: stops sending, then reads and drops what the client
    // still sends (the rest of a refused body) for a moment, so closing does not reset the
    // connection before the client has read the answer.
    void finish() {
        beast::error_code ec;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
        expires_after(std::chrono::seconds(1));
        drain();
    }

    void drain() {
        buffer_.clear();
        buffer_.shrink_to_fit();
        // What is dropped goes to one buffer of the I/O thread: each read of this loop runs on its
        // one thread, and a crowd of refused clients then costs no memory of its own.
        static thread_local char dropped[16 * 1024];
        socket_.async_read_some(asio::buffer(dropped), [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) return self->close();
            self->drain();
        });
    }

    void close() {
        beast::error_code ec;
        socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
        socket_.close(ec);
        closed_ = true;
        timer_.cancel();
        end_answer();
    }

    asio::ip::tcp::socket socket_;
    SessionContext context_;
    const ServerOptions& options_;
    HostState& state_;
    asio::ip::address peer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    size_t head_bytes_ = 0;  // of the head being read, as the parser took them
    std::shared_ptr<BodyBudget::Share> body_share_;
    std::optional<http::response<http::string_body>> response_;
    Clock::time_point head_deadline_, body_deadline_;
    Clock::time_point started_, answered_;
    int status_ = 0;             // of the answer, for the log
    std::string method_, path_;  // for the log
    unsigned version_ = 11;
    bool keep_alive_ = true;
    bool head_only_ = false;
    bool answering_ = false;  // counted in state_.busy
    size_t served_ = 0;
    asio::steady_timer timer_;
    Clock::time_point deadline_ = Clock::time_point::max(), timer_at_;
    bool timer_set_ = false;
    bool closed_ = false;
    // A static file being sent from disk.
    int file_fd_ = -1;
    off_t file_offset_ = 0, file_size_ = 0;
};

}  // namespace

void start_session(asio::ip::tcp::socket socket, const SessionContext& context) {
    std::make_shared<Session>(std::move(socket), context)->start();
}

}  // namespace host
