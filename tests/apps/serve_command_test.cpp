// tamberlo257 serve (and run) as a program: each command's --help and the program's --version, the
// checks at start (a file that is no database, a database without the schema, a port in use),
// SIGTERM letting the running page finish, and the memory of a host under crowds of clients that
// stall large bodies or never read a large file.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "support/http_client.h"
#include "support/run_program.h"
#include "support/serve_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::run_program;

class ServeCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tamberlo257-serve-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "site");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// The largest resident size the process has had, in MiB.
long peak_rss_mib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    return -1;
}

}  // namespace

TEST(ProgramHelp, EachCommandHasItsUsageAndTheProgramItsVersion) {
    for (const char* command : {"serve", "run", "init-db", "call", "register"}) {
        test_support::ProgramRun help = run_program({command, "--help"}, 20);
        EXPECT_EQ(help.exit_code, 0) << command;
        EXPECT_EQ(help.out.rfind(std::string("usage: tamberlo257 ") + command + " ", 0), 0u) << help.out;
    }
    EXPECT_NE(run_program({"serve", "--help"}).out.find("--trusted-proxy"), std::string::npos);
    test_support::ProgramRun version = run_program({"--version"}, 20);
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out, "tamberlo257 " TAMBERLO257_TEST_VERSION "\n");
    // A wrong option names itself and shows that command's usage alone.
    test_support::ProgramRun wrong = run_program({"serve", "--root", ".", "--bogus"}, 20);
    EXPECT_EQ(wrong.exit_code, 2);
    EXPECT_NE(wrong.err.find("'--bogus'"), std::string::npos) << wrong.err;
    EXPECT_NE(wrong.err.find("usage: tamberlo257 serve"), std::string::npos) << wrong.err;
    EXPECT_EQ(wrong.err.find("init-db --connection"), std::string::npos) << wrong.err;
    EXPECT_EQ(run_program({"serve", "--trusted-proxy", "10.0.0.0/40", "--root", "."}, 20).exit_code, 2);
}

TEST_F(ServeCommand, StartChecksNameWhatIsWrong) {
    std::ofstream(dir / "not-a-database.db") << "these are not the bytes of a database\n";
    std::ofstream(dir / "empty.db").close();
    std::ofstream(dir / "site" / "x.page") << "x";
    for (const char* file : {"not-a-database.db", "empty.db"}) {
        const std::string cs = "Provider=SQLite;Data Source=" + (dir / file).string();
        for (const auto& command : std::vector<std::vector<std::string>>{
                 {"serve", "--root", (dir / "site").string(), "--listen", "127.0.0.1:0", "--connection", cs},
                 {"run", (dir / "site" / "x.page").string(), "--connection", cs}}) {
            test_support::ProgramRun r = run_program(command, 20);
            EXPECT_EQ(r.exit_code, 2) << command[0] << " " << file;
            EXPECT_NE(r.err.find((dir / file).string()), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("init-db"), std::string::npos) << r.err;
        }
    }
    // A port in use: the reason, as the system gives it.
    int taken = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(taken, 1), 0);
    socklen_t size = sizeof address;
    ::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &size);
    const std::string listen = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    test_support::ProgramRun busy = run_program({"serve", "--root", (dir / "site").string(), "--listen", listen}, 20);
    ::close(taken);
    EXPECT_EQ(busy.exit_code, 1);
    EXPECT_NE(busy.err.find("cannot listen on " + listen + ": " + std::strerror(EADDRINUSE)), std::string::npos)
        << busy.err;
}

// SIGTERM: no new connections, the page already running finishes and is answered, then the
// program says it stopped and exits 0.
TEST_F(ServeCommand, SigtermLetsTheRunningPageFinish) {
    std::ofstream(dir / "site" / "slow.page") << "<% var t = Date.now(); while (Date.now() - t < 1500) {} %>done";
    test_support::ServeProcess server({"--root", (dir / "site").string()});
    test_http::Connection running(server.port());
    running.send(test_http::request_text("GET", "/slow.page"));
    std::this_thread::sleep_for(500ms);  // the page is running
    std::thread stopper([&] { EXPECT_EQ(server.stop(SIGTERM, 30), 0); });
    std::this_thread::sleep_for(300ms);
    EXPECT_THROW(test_http::Connection(server.port()), std::runtime_error);  // refused while draining
    auto reply = running.read(false, 30s);
    stopper.join();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "done");
    EXPECT_EQ(reply->header("connection"), "close");
    EXPECT_NE(server.log().find("tamberlo257 serve: stopped"), std::string::npos) << server.log();
}

// 2,000 clients each sending 1 MiB less one byte of a 1 MiB body and stalling, then 40 clients
// asking for a 50 MB file and never reading: the bodies past the budget are refused with 503, the
// file is sent from disk, and the host's resident memory stays under 512 MiB throughout.
TEST_F(ServeCommand, MemoryStaysBoundedUnderStalledBodiesAndUnreadFiles) {
    std::ofstream(dir / "site" / "echo.page") << "<%= Request.Form.Count %>";
    {
        std::ofstream big(dir / "site" / "big.bin", std::ios::binary);
        std::string block(1 << 20, 'z');
        for (int i = 0; i < 50; ++i) big << block;
    }
    test_support::ServeProcess server({"--root", (dir / "site").string()});
    const size_t length = 1 << 20;
    const std::string head =
        "POST /echo.page HTTP/1.1\r\nHost: x\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(length) +
        "\r\n\r\n";
    const std::string body(length - 1, 'b');
    struct Client {
        int fd;
        size_t sent = 0;
        bool done = false;
    };
    std::vector<Client> clients;
    for (int i = 0; i < 2000; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(server.port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);  // in progress
        clients.push_back({fd});
    }
    // Everything each client can send, without waiting for any one of them.
    const std::string all = head + body;
    for (auto until = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < until;) {
        bool pending = false;
        for (Client& c : clients) {
            if (c.done) continue;
            ssize_t n = ::send(c.fd, all.data() + c.sent, all.size() - c.sent, MSG_NOSIGNAL);
            if (n > 0) c.sent += static_cast<size_t>(n);
            if ((n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ENOTCONN) || c.sent == all.size())
                c.done = true;
            pending |= !c.done;
        }
        if (!pending) break;
        std::this_thread::sleep_for(5ms);
    }
    std::vector<test_http::Connection> readers_that_never_read;
    for (int i = 0; i < 40; ++i) {
        readers_that_never_read.emplace_back(server.port());
        readers_that_never_read.back().send(test_http::request_text("GET", "/big.bin"));
    }
    std::this_thread::sleep_for(2s);
    // A normal client is still served (a request without a body: the stalled ones hold the budget).
    auto normal = test_http::fetch(server.port(), "GET", "/echo.page");
    const long peak = peak_rss_mib(server.pid());
    for (Client& c : clients) ::close(c.fd);
    ASSERT_TRUE(normal);
    EXPECT_EQ(normal->body, "0");
    EXPECT_GT(peak, 0);
#ifdef TAMBERLO257_TEST_SANITIZED
    // AddressSanitizer's shadow memory and the quarantine of freed blocks count in the resident size.
    constexpr long kMostMiB = 768;
#else
    constexpr long kMostMiB = 512;
#endif
    EXPECT_LT(peak, kMostMiB) << "MiB at the peak";
    std::printf("peak resident memory of serve: %ld MiB\n", peak);
}
