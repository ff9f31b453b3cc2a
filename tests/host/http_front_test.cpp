// The HTTP front of the page host on loopback: HTTP/1.1 answers (pipelining, methods, HEAD, body
// limits), the deadlines on heads, bodies and idle connections, and the behaviour under crowds of
// slow and idle clients and under wrk. Every test stops by itself within a few seconds.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <deque>
#include <fstream>
#include <thread>
#include <vector>

#include "automation/strings.h"
#include "component/binder.h"
#include "host/http_server.h"
#include "host/request_head.h"
#include "support/http_client.h"
#include "support/running_site.h"
#include "support/test_database.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_http::Connection;
using test_http::fetch;
using test_http::request_text;
using Clock = std::chrono::steady_clock;

// Counts the pages that ran, so a test can tell a refused request from one that ran its page.
std::atomic<int> page_runs{0};
struct HostRunCounter {
    int Hit() { return ++page_runs; }
};
component::ClassBuilder<HostRunCounter> describe_run_counter() {
    return std::move(component::ClassBuilder<HostRunCounter>(u"HostRunCounter").method(u"Hit", &HostRunCounter::Hit));
}
TAMBERLO257_REGISTER(HostRunCounter, describe_run_counter);

using test_support::RunningSite;

host::ServerOptions options_for(const fs::path& root) {
    return test_support::site_options(root);
}

class HttpFront : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tamberlo257_registered_HostRunCounter);
        root = fs::temp_directory_path() / ("tamberlo257-front-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root);
        write("echo.page",
              "<% var big = Request.Form('big'); %><%= Request.ServerVariables('REQUEST_METHOD') %> "
              "<%= Request.QueryString('n') %> <%= Request.Form.Count %> <%= big === undefined ? 0 : big.length %>");
        write("counted.page", "<%= Server.CreateObject('tamberlo257.HostRunCounter').Hit() %>");
        write("style.css", ".Text { color: black }");
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }

    fs::path root;
};

std::string form_post(const std::string& path, const std::string& body, const std::string& type, bool close = false) {
    return request_text("POST", path, body, type, close);
}

}  // namespace

TEST_F(HttpFront, PipelinedRequestsAreAnsweredInOrder) {
    RunningSite site(options_for(root));
    Connection c(site.port());
    // Four requests go out in one piece before an answer is read. The last one asks for the
    // connection to be closed, which the final check waits for.
    c.send(request_text("GET", "/echo.page?n=1") +
           form_post("/echo.page?n=2", "a=1&b=2", "application/x-www-form-urlencoded") +
           request_text("GET", "/style.css") + request_text("GET", "/echo.page?n=3", {}, {}, true));
    for (const char* expected : {"GET 1 0 0", "POST 2 2 0", ".Text { color: black }", "GET 3 0 0"}) {
        auto reply = c.read();
        ASSERT_TRUE(reply) << expected;
        EXPECT_EQ(reply->body, expected);
    }
    EXPECT_TRUE(c.closed_within(2s));
}

TEST_F(HttpFront, MethodsHeadAndPaths) {
    RunningSite site(options_for(root));
    int before = page_runs;
    struct Case {
        const char* method;
        const char* path;
        int status;
        const char* allow;
    };
    // Pages accept GET and POST, static files GET and HEAD, and Allow names the pair for the path
    // asked. Anything after the file name, even a single slash, makes the path a 404 and does not
    // run the page.
    for (const Case& k : {Case{"PUT", "/echo.page", 405, "GET, POST"},
                          {"DELETE", "/echo.page", 405, "GET, POST"},
                          {"OPTIONS", "/echo.page", 405, "GET, POST"},
                          {"PROPFIND", "/counted.page", 405, "GET, POST"},
                          {"HEAD", "/counted.page", 405, "GET, POST"},
                          {"PUT", "/style.css", 405, "GET, HEAD"},
                          {"POST", "/style.css", 405, "GET, HEAD"},
                          {"GET", "/counted.page/", 404, ""},
                          {"GET", "/counted.page/more", 404, ""},
                          {"GET", "/style.css/", 404, ""}}) {
        auto reply = fetch(site.port(), k.method, k.path);
        ASSERT_TRUE(reply) << k.method << " " << k.path;
        EXPECT_EQ(reply->status, k.status) << k.method << " " << k.path;
        EXPECT_EQ(reply->header("allow"), k.allow) << k.method << " " << k.path;
    }
    EXPECT_EQ(page_runs, before);  // none of them ran a page

    // HEAD of a static file: the GET's headers, no body (the next answer on the connection follows).
    Connection c(site.port());
    c.send(request_text("HEAD", "/style.css") + request_text("GET", "/echo.page?n=after"));
    // The true argument tells the client that no body follows: the answer announces 22 bytes, the
    // length of style.css, and waiting for them would swallow the next answer.
    auto head = c.read(true);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
    EXPECT_EQ(head->header("content-length"), "22");
    EXPECT_EQ(head->header("content-type"), "text/css; charset=utf-8");
    EXPECT_EQ(c.read()->body, "GET after 0 0");

    // Requests that cannot be read get their status and the connection closes.
    for (const auto& [bytes, status] : {std::pair<std::string, int>{"NOT HTTP AT ALL\r\n\r\n", 400},
                                        {"GET / HTTP/1.1\r\nX-Long: " + std::string(20000, 'a') + "\r\n\r\n", 431}}) {
        // A new connection for each, since the server closes it after the error. The first text
        // has no valid request line and gets 400; the second has a header value of 20000 bytes and
        // gets 431.
        Connection bad(site.port());
        bad.send(bytes);
        auto reply = bad.read();
        ASSERT_TRUE(reply) << status;
        EXPECT_EQ(reply->status, status);
        EXPECT_TRUE(bad.closed_within(3s)) << status;
    }
}

TEST_F(HttpFront, BodiesUpToTheLimitForEveryContentType) {
    RunningSite site(options_for(root));
    const std::string urlencoded = "application/x-www-form-urlencoded";
    std::string limit_field = "big=" + std::string(host::kMaxRequestBody - 4, 'x');
    std::string many_fields;
    for (int i = 0; i < 10000; ++i) many_fields += (i ? "&f" : "f") + std::to_string(i) + "=" + std::to_string(i);

    auto reply = fetch(site.port(), "POST", "/echo.page", limit_field, urlencoded);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "POST  1 " + std::to_string(host::kMaxRequestBody - 4));
    {
        Connection slow_to_decode(site.port());  // 10,000 fields take a while under the sanitizers
        slow_to_decode.send(form_post("/echo.page", many_fields, urlencoded, true));
        reply = slow_to_decode.read(false, 60s);
    }
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "POST  10000 0");
    reply = fetch(site.port(), "POST", "/echo.page", std::string(host::kMaxRequestBody, 'a'), "text/plain");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200);

    for (const char* type : {"application/x-www-form-urlencoded", "text/plain", "multipart/form-data; boundary=x"}) {
        reply = fetch(site.port(), "POST", "/echo.page", std::string(host::kMaxRequestBody + 1, 'a'), type);
        ASSERT_TRUE(reply) << type;
        EXPECT_EQ(reply->status, 413) << type;
    }
    // A client that asks before sending its body hears 100 Continue, or 413 at once.
    Connection asks(site.port());
    asks.send("POST /echo.page HTTP/1.1\r\nHost: x\r\nContent-Type: " + urlencoded +
              "\r\nContent-Length: 5\r\nExpect: 100-continue\r\n\r\n");
    EXPECT_EQ(asks.read()->status, 100);
    asks.send("big=1");
    EXPECT_EQ(asks.read()->body, "POST  1 1");
    Connection too_big(site.port());
    too_big.send("POST /echo.page HTTP/1.1\r\nHost: x\r\nContent-Length: 2000000\r\nExpect: 100-continue\r\n\r\n");
    EXPECT_EQ(too_big.read()->status, 413);
    EXPECT_TRUE(too_big.closed_within(3s));
}

TEST_F(HttpFront, AClientSlowToReadALongAnswerHoldsNoWorker) {
    write("long.page",
          "<% for (var i = 0; i < 250000; ++i) Response.Write('0123456789abcdefghijklmnopqrstuvwxyz\\n'); %>");
    host::ServerOptions o = options_for(root);
    o.threads = 1;
    RunningSite site(o);
    Connection reader(site.port());
    reader.send(request_text("GET", "/long.page") + request_text("GET", "/echo.page?n=again"));
    std::this_thread::sleep_for(300ms);  // the answer fills the socket's buffers and waits
    auto other = fetch(site.port(), "GET", "/echo.page?n=other");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->body, "GET other 0 0");
    auto reply = reader.read(false, 60s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body.size(), 250000u * 37);
    EXPECT_EQ(reply->body.substr(reply->body.size() - 37), "0123456789abcdefghijklmnopqrstuvwxyz\n");
    EXPECT_EQ(reader.read()->body, "GET again 0 0");  // and the connection goes on
}

TEST_F(HttpFront, DeadlinesCloseSlowAndIdleConnections) {
    host::ServerOptions o = options_for(root);
    o.head_timeout = o.body_timeout = o.idle_timeout = 300ms;
    RunningSite site(o);
    // Four ways to stall: quiet after an answered request, a head never finished, 3 of 10 body
    // bytes sent, and a connection on which nothing is sent.
    Connection idle(site.port()), slow_head(site.port()), slow_body(site.port()), silent(site.port());
    idle.send(request_text("GET", "/style.css"));
    ASSERT_TRUE(idle.read());
    slow_head.send("GET /style.css HTTP/1.1\r\nHo");
    slow_body.send("POST /echo.page HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\nbig");
    auto started = Clock::now();
    for (Connection* c : {&idle, &slow_head, &slow_body, &silent}) EXPECT_TRUE(c->closed_within(3s));
    // The clock starts after the last send, so part of a connection's 300 ms may already be gone;
    // 250 ms leaves room for that and still shows that the last close was not immediate.
    EXPECT_GE(Clock::now() - started, 250ms);
    // A connection that keeps asking stays open past the idle limit.
    Connection busy(site.port());
    // Five requests 150 ms apart last about 750 ms, more than twice the limit, while each pause
    // stays well below 300 ms.
    for (int i = 0; i < 5; ++i) {
        busy.send(request_text("GET", "/style.css"));
        ASSERT_TRUE(busy.read()) << i;
        std::this_thread::sleep_for(150ms);
    }
}

TEST_F(HttpFront, NormalClientIsAnsweredQuicklyBesideSlowAndIdleCrowds) {
    host::ServerOptions o = options_for(root);
    o.idle_timeout = 60s;  // the head and body deadlines stay 10 s and 30 s: the slow clients stay throughout
    o.threads = 1;         // one worker: a waiting client that held it would stall the normal one
    RunningSite site(o);
    std::vector<Connection> idle, slow;
    for (int i = 0; i < 1000; ++i) {
        idle.emplace_back(site.port());
        idle.back().send(request_text("GET", "/style.css"));
        ASSERT_TRUE(idle.back().read()) << "idle client " << i;
    }
    // Half of the slow clients send their head a byte a second, half a page's POST body.
    const std::string head = request_text("GET", "/style.css");
    const std::string body = "big=" + std::string(40, 'x');
    const std::string post = form_post("/echo.page", body, "text/plain");
    const std::string post_head = post.substr(0, post.size() - body.size());
    for (int i = 0; i < 200; ++i) {
        slow.emplace_back(site.port());
        if (i % 2) slow.back().send(post_head);
    }
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        for (size_t at = 0; !done && at < head.size(); ++at) {
            for (size_t i = 0; i < slow.size(); ++i)
                if (std::string_view part = i % 2 ? body : head; at < part.size())
                    slow[i].send(std::string(part.substr(at, 1)));
            for (int i = 0; i < 10 && !done; ++i) std::this_thread::sleep_for(100ms);
        }
    });
    std::vector<double> ms;
    Connection normal(site.port());
    auto until = Clock::now() + 2500ms;
    for (int i = 0; Clock::now() < until; ++i) {
        auto start = Clock::now();
        normal.send(request_text("GET", i % 2 ? "/style.css" : "/echo.page?n=1"));
        ASSERT_TRUE(normal.read(false, 2s)) << "request " << i;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        std::this_thread::sleep_for(5ms);
    }
    done = true;
    trickle.join();
    std::sort(ms.begin(), ms.end());
    double p99 = ms[ms.size() * 99 / 100];
    std::printf("normal client beside 200 slow and 1,000 idle ones: p99 %.2f ms over %zu requests\n", p99, ms.size());
    EXPECT_LT(p99, static_cast<double>(test_http::scaled(100ms).count())) << ms.size() << " requests";
    // The crowds are still connected (and the idle ones still served).
    idle.front().send(request_text("GET", "/style.css"));
    EXPECT_TRUE(idle.front().read());
}

TEST(HttpFrontUnderLoad, WrkOnTheProtectedFormLosesNothing) {
    if (std::system("command -v wrk >/dev/null 2>&1") != 0) GTEST_SKIP() << "wrk is not installed";
    test_support::TestDatabase db(test_support::Seed::Demo);
    host::ServerOptions o = options_for(fs::path(TAMBERLO257_SOURCE_DIR) / "site");
    o.threads = 8;
    o.connection_string = automation::to_utf8(db.connection_string());
    std::string output;
    {
        RunningSite site(o);
        // wrk counts an answer slower than its timeout as a socket error; the timeout is generous because
        // what is checked here is that nothing is lost, and the tails are measured beside the crowds.
        std::string command = "wrk -t4 -c256 -d10s --timeout " + std::to_string(test_http::scaled(10s).count() / 1000) +
                              "s http://127.0.0.1:" + std::to_string(site.port()) + "/forms/protected.page 2>&1";
        FILE* wrk = ::popen(command.c_str(), "r");
        ASSERT_NE(wrk, nullptr);
        char chunk[4096];
        while (size_t n = std::fread(chunk, 1, sizeof chunk, wrk)) output.append(chunk, n);
        ::pclose(wrk);
    }
    ASSERT_NE(output.find("Requests/sec"), std::string::npos) << output;
    EXPECT_EQ(output.find("Socket errors"), std::string::npos) << output;  // wrk prints the line only for errors
    EXPECT_EQ(output.find("Non-2xx"), std::string::npos) << output;
    EXPECT_GT(db.value(u"SELECT count(*) FROM FormValidator").as_long(), 100) << output;
    EXPECT_EQ(db.value(u"SELECT count(*) FROM FormValidator f WHERE (SELECT count(*) FROM FormValidatorData d "
                       u"WHERE d.FormGuid = f.FormGuid) <> 5")
                  .as_long(),
              0);
}

// The program killed with SIGKILL in the middle of load leaves a sound database: every form stored
// whole, and SQLite's own check finds nothing wrong.
TEST(HttpFrontUnderLoad, KilledInTheMiddleOfLoadTheDatabaseIsSound) {
    if (std::system("command -v wrk >/dev/null 2>&1") != 0) GTEST_SKIP() << "wrk is not installed";
    test_support::TestDatabase db(test_support::Seed::Demo);
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    const std::string program = TAMBERLO257_BINARY_DIR "/tamberlo257";
    const std::string site = TAMBERLO257_SOURCE_DIR "/site";
    const std::string connection = automation::to_utf8(db.connection_string());
    const pid_t server = ::fork();
    ASSERT_GE(server, 0);
    if (server == 0) {
        ::dup2(err[1], 2);
        ::close(err[0]);
        ::execl(program.c_str(), program.c_str(), "serve", "--root", site.c_str(), "--listen", "127.0.0.1:0",
                "--connection", connection.c_str(), "--threads", "8", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(err[1]);
    // The port from the "listening on http://127.0.0.1:PORT/" line.
    std::string log;
    std::string::size_type at = std::string::npos;
    char chunk[512];
    while (at == std::string::npos) {
        ssize_t n = ::read(err[0], chunk, sizeof chunk);
        if (n <= 0) break;
        log.append(chunk, static_cast<size_t>(n));
        at = log.find("listening on http://127.0.0.1:");
        if (at != std::string::npos && log.find('/', at + 30) == std::string::npos) at = std::string::npos;
    }
    ASSERT_NE(at, std::string::npos) << log;
    const std::string port = log.substr(at + 30, log.find('/', at + 30) - (at + 30));

    FILE* wrk = ::popen(("wrk -t2 -c32 -d4s http://127.0.0.1:" + port + "/forms/protected.page 2>&1").c_str(), "r");
    ASSERT_NE(wrk, nullptr);
    std::this_thread::sleep_for(2s);
    ::kill(server, SIGKILL);
    ::waitpid(server, nullptr, 0);
    while (std::fread(chunk, 1, sizeof chunk, wrk) > 0) {
    }
    ::pclose(wrk);
    ::close(err[0]);

    if (!test_support::on_postgresql()) {
        EXPECT_EQ(db.value(u"PRAGMA integrity_check"), automation::Variant(u"ok"));
    }
    EXPECT_GT(db.value(u"SELECT count(*) FROM FormValidator").as_long(), 10);
    EXPECT_EQ(db.value(u"SELECT count(*) FROM FormValidator f WHERE (SELECT count(*) FROM FormValidatorData d "
                       u"WHERE d.FormGuid = f.FormGuid) <> 5")
                  .as_long(),
              0);
}

// Every Transfer-Encoding but the one coding chunked is refused before a body is read, and the
// connection closes, so a body can never be taken for a request of its own.
TEST_F(HttpFront, TransferEncodingOtherThanChunkedIsRefused) {
    RunningSite site(options_for(root));
    const std::string smuggled = request_text("GET", "/counted.page");
    struct Case {
        std::string fields;
        int status;
    };
    const std::vector<Case> cases = {
        {"Transfer-Encoding: xchunked\r\n", 400},
        {"Transfer-Encoding: gzip\r\n", 400},
        {"Transfer-Encoding: identity\r\n", 400},
        {"Transfer-Encoding: \"chunked\"\r\n", 400},
        {"Transfer-Encoding: chunked, gzip\r\n", 400},
        {"Transfer-Encoding: chunked, chunked\r\n", 400},
        {"Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n", 400},
        {"Transfer-Encoding:\r\n", 400},
        {"Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", 400},
        {"Content-Length: 5\r\nTransfer-Encoding: chunked\r\n", 400},
        {"Transfer-Encoding: gzip\r\nContent-Length: " + std::to_string(smuggled.size()) + "\r\n", 400},
        {"Transfer-Encoding: gzip, chunked\r\n", 501},
        {"Transfer-Encoding: x-custom, chunked\r\n", 501},
    };
    const int before = page_runs;
    for (const Case& k : cases) {
        Connection c(site.port());
        c.send("POST /echo.page HTTP/1.1\r\nHost: x\r\n" + k.fields + "\r\n" + smuggled);
        auto reply = c.read();
        ASSERT_TRUE(reply) << k.fields;
        EXPECT_EQ(reply->status, k.status) << k.fields;
        EXPECT_TRUE(c.closed_within(5s)) << k.fields;
    }
    {
        Connection old(site.port());  // HTTP/1.0 has no transfer codings
        old.send("POST /echo.page HTTP/1.0\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + smuggled);
        auto reply = old.read();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 400);
    }
    EXPECT_EQ(page_runs, before);  // the request in the body never ran

    // chunked itself (any letter case) is read, and the connection goes on.
    Connection c(site.port());
    c.send(
        "POST /echo.page?n=c HTTP/1.1\r\nHost: x\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Transfer-Encoding: Chunked\r\n\r\n4\r\nbig=\r\n3\r\nabc\r\n0\r\n\r\n" +
        request_text("GET", "/echo.page?n=next"));
    EXPECT_EQ(c.read()->body, "POST c 1 3");
    EXPECT_EQ(c.read()->body, "GET next 0 0");
}

// The head limit counts the request line and every field together; a head that stays incomplete
// ends at its deadline counted from the connection's start, however it is dripped.
TEST_F(HttpFront, HeadLimitAndHeadDeadline) {
    host::ServerOptions o = options_for(root);
    o.head_timeout = 3s;
    RunningSite site(o);
    auto head_of = [](const std::string& target, size_t field_lines) {
        std::string head = "GET " + target + " HTTP/1.1\r\nHost: x\r\n";
        for (size_t i = 0; i < field_lines; ++i) head += "X-" + std::to_string(i) + ": a\r\n";
        return head + "\r\n";
    };
    const std::string within = head_of("/style.css", 1500);
    ASSERT_LT(within.size(), host::kMaxHead);
    struct Case {
        std::string head;
        int status;
    };
    for (const Case& k : {Case{within, 200},
                          {head_of("/style.css", 2000), 431},                            // many short lines
                          {head_of("/style.css?" + std::string(9000, 'q'), 1000), 431},  // a long line and fields
                          {"GET /style.css?" + std::string(20000, 'q') + " HTTP/1.1\r\n\r\n", 431}}) {
        Connection c(site.port());
        c.send(k.head);
        auto reply = c.read();
        ASSERT_TRUE(reply) << k.head.size();
        EXPECT_EQ(reply->status, k.status) << k.head.size() << " bytes";
    }

    // Silent for most of the deadline, then a byte every 100 ms: closed at the deadline, not one
    // deadline after the first byte.
    Connection dripping(site.port());
    const auto connected = Clock::now();
    std::this_thread::sleep_for(2700ms);
    const std::string head = "GET /style.css HTTP/1.1\r\nHost: x\r\nX-Slow: " + std::string(100, 'a');
    bool closed = false;
    for (size_t i = 0; i < head.size() && !closed; ++i) {
        try {
            dripping.send(head.substr(i, 1));
        } catch (const std::runtime_error&) {
            closed = true;
        }
        if (!closed) closed = dripping.closed_within(100ms);
    }
    EXPECT_TRUE(closed || dripping.closed_within(5s));
    EXPECT_LT(Clock::now() - connected, 4500ms);  // 3 s deadline; restarted by the drip it would be 5.7 s
}

// Past --max-connections a new connection is refused at once (a 503 if it can take one) and the
// ones open go on; when one closes, a new one is served again.
TEST_F(HttpFront, ConnectionCapRefusesNewConnections) {
    host::ServerOptions o = options_for(root);
    o.max_connections = 20;
    RunningSite site(o);
    std::deque<Connection> open;
    for (int i = 0; i < 20; ++i) {
        open.emplace_back(site.port());
        open.back().send(request_text("GET", "/style.css"));
        ASSERT_TRUE(open.back().read()) << i;
    }
    const int before = page_runs;
    for (int i = 0; i < 3; ++i) {
        Connection refused(site.port());
        try {
            refused.send(request_text("GET", "/counted.page"));
        } catch (const std::runtime_error&) {
        }
        auto reply = refused.read(false, 5s);
        if (reply) {
            EXPECT_EQ(reply->status, 503);
            EXPECT_EQ(reply->header("retry-after"), "2");
        }
        EXPECT_TRUE(refused.closed_within(5s));
    }
    EXPECT_EQ(page_runs, before);
    open.front().send(request_text("GET", "/echo.page?n=still"));
    EXPECT_EQ(open.front().read()->body, "GET still 0 0");

    open.pop_front();
    std::optional<test_http::Reply> served;
    for (auto until = Clock::now() + 10s; !served && Clock::now() < until;) {
        Connection again(site.port());
        again.send(request_text("GET", "/echo.page?n=again"));
        served = again.read(false, 2s);
        if (served && served->status == 503) served.reset();
        if (!served) std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(served);
    EXPECT_EQ(served->body, "GET again 0 0");
}

// Bodies being read share one budget: past it a request hears 503 with Retry-After before its
// body is read; the share comes back when the page is done, and a chunked body counts as it grows.
TEST_F(HttpFront, BodyBudgetAcrossConnections) {
    host::ServerOptions o = options_for(root);
    o.body_memory = 3 * host::kMaxRequestBody;
    RunningSite site(o);
    const std::string type = "application/x-www-form-urlencoded";
    auto stalled_head = [&](size_t length) {
        return "POST /echo.page HTTP/1.1\r\nHost: x\r\nContent-Type: " + type +
               "\r\nContent-Length: " + std::to_string(length) + "\r\nExpect: 100-continue\r\n\r\n";
    };
    std::vector<Connection> stalled;
    for (int i = 0; i < 3; ++i) {
        stalled.emplace_back(site.port());
        stalled.back().send(stalled_head(host::kMaxRequestBody));
        // 100 Continue comes once the body's share is taken.
        auto go_on = stalled.back().read();
        ASSERT_TRUE(go_on) << i;
        ASSERT_EQ(go_on->status, 100) << i;
        stalled.back().send("big=");
    }
    Connection over(site.port());
    over.send(stalled_head(1000));
    auto refused = over.read();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    EXPECT_EQ(refused->header("retry-after"), "2");
    EXPECT_TRUE(over.closed_within(5s));
    Connection chunked(site.port());
    chunked.send("POST /echo.page HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n10\r\n0123456789abcdef\r\n");
    auto refused_chunked = chunked.read();
    ASSERT_TRUE(refused_chunked);
    EXPECT_EQ(refused_chunked->status, 503);
    // A request without a body needs no share.
    EXPECT_EQ(fetch(site.port(), "GET", "/echo.page?n=free")->body, "GET free 0 0");

    // One stalled body completes: its page runs, and its share serves the next one.
    stalled.front().send(std::string(host::kMaxRequestBody - 4, 'x'));
    auto done = stalled.front().read(false, 60s);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->body, "POST  1 " + std::to_string(host::kMaxRequestBody - 4));
    std::optional<test_http::Reply> next;
    for (auto until = Clock::now() + 10s; Clock::now() < until;) {
        next = fetch(site.port(), "POST", "/echo.page", "big=abc", type);
        if (next && next->status == 200) break;
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(next);
    EXPECT_EQ(next->body, "POST  1 3");
}

// Static files carry ETag and Last-Modified; a client holding the version gets 304 without a
// body; a changed file is a new version at once; large files come from disk whole.
TEST_F(HttpFront, StaticFilesAnswerConditionalRequests) {
    RunningSite site(options_for(root));
    auto first = fetch(site.port(), "GET", "/style.css");
    ASSERT_TRUE(first);
    const std::string etag = first->header("etag"), modified = first->header("last-modified");
    ASSERT_FALSE(etag.empty());
    ASSERT_FALSE(modified.empty());
    auto conditional = [&](const std::string& fields, const std::string& method = "GET") {
        Connection c(site.port());
        c.send(method + " /style.css HTTP/1.1\r\nHost: x\r\n" + fields + "\r\n" + request_text("GET", "/style.css"));
        auto reply = c.read(method == "HEAD");
        auto after = c.read();  // the connection goes on after a 304
        EXPECT_TRUE(after && after->status == 200) << fields;
        return reply;
    };
    struct Case {
        std::string fields;
        int status;
    };
    for (const Case& k : {Case{"If-None-Match: " + etag + "\r\n", 304},
                          {"If-None-Match: \"other\", W/" + etag + "\r\n", 304},
                          {"If-None-Match: *\r\n", 304},
                          {"If-None-Match: \"other\"\r\n", 200},
                          {"If-Modified-Since: " + modified + "\r\n", 304},
                          {"If-Modified-Since: Sun, 06 Nov 1994 08:49:37 GMT\r\n", 200},
                          {"If-Modified-Since: Sunday, 06-Nov-94 08:49:37 GMT\r\n", 200},
                          {"If-Modified-Since: Fri Dec 31 23:59:59 2099\r\n", 304},
                          {"If-Modified-Since: yesterday\r\n", 200},
                          // If-None-Match decides when both are given.
                          {"If-None-Match: \"other\"\r\nIf-Modified-Since: " + modified + "\r\n", 200}}) {
        auto reply = conditional(k.fields);
        ASSERT_TRUE(reply) << k.fields;
        EXPECT_EQ(reply->status, k.status) << k.fields;
        EXPECT_EQ(reply->header("etag"), etag) << k.fields;
        EXPECT_EQ(reply->body, k.status == 304 ? "" : ".Text { color: black }") << k.fields;
    }
    EXPECT_EQ(conditional("If-None-Match: " + etag + "\r\n", "HEAD")->status, 304);

    // The same size written again: a new version, though the old one was cached.
    write("style.css", ".Text { color: white }");
    auto changed = fetch(site.port(), "GET", "/style.css");
    EXPECT_EQ(changed->body, ".Text { color: white }");
    EXPECT_NE(changed->header("etag"), etag);
    EXPECT_EQ(conditional("If-None-Match: " + etag + "\r\n")->status, 200);

    // Larger than what is kept in memory: sent from disk, whole, and its HEAD has its length.
    std::string big(3 * 1024 * 1024 + 17, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i * 7 % 26);
    write("big.txt", big);
    auto whole = fetch(site.port(), "GET", "/big.txt");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->header("content-type"), "text/plain; charset=utf-8");
    EXPECT_TRUE(whole->body == big) << whole->body.size();
    auto head = fetch(site.port(), "HEAD", "/big.txt");
    EXPECT_EQ(head->header("content-length"), std::to_string(big.size()));
    Connection again(site.port());
    again.send("GET /big.txt HTTP/1.1\r\nHost: x\r\nIf-None-Match: " + whole->header("etag") + "\r\n\r\n");
    EXPECT_EQ(again.read()->status, 304);
}
