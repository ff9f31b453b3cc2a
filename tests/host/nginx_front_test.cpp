// Debian's nginx in front of the page host, as the README sets it up: with --trusted-proxy the page
// sees the client's address and scheme as nginx passes them; without it, or from a peer that is
// not the proxy, the forwarded fields are ignored.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "support/http_client.h"
#include "support/running_site.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr const char* kNginx = "/usr/sbin/nginx";

int free_port() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// nginx as a plain process with its own configuration, prefix and pid file in a folder of its own,
// proxying a loopback port; X-Forwarded-Proto says https, as a TLS front's $scheme would.
class Nginx {
public:
    Nginx(const fs::path& dir, int backend) : dir_(dir), port_(free_port()) {
        fs::create_directories(dir_ / "logs");
        std::ofstream(dir_ / "nginx.conf")
            << "worker_processes 1;\n"
               "pid "
            << (dir_ / "nginx.pid").string() << ";\nerror_log " << (dir_ / "logs/error.log").string()
            << ";\n"
               "events { worker_connections 64; }\n"
               "http {\n  access_log off;\n"
            << temp_paths() << "  server {\n    listen 127.0.0.1:" << port_
            << ";\n    location / {\n      proxy_pass http://127.0.0.1:" << backend
            << ";\n      proxy_http_version 1.1;\n"
               "      proxy_set_header Host $host;\n"
               "      proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;\n"
               "      proxy_set_header X-Forwarded-Proto https;\n"
               "    }\n  }\n}\n";
        pid_ = ::fork();
        if (pid_ == 0) {
            const std::string prefix = dir_.string(), conf = (dir_ / "nginx.conf").string();
            ::execl(kNginx, kNginx, "-p", prefix.c_str(), "-c", conf.c_str(), "-g", "daemon off;",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        for (int i = 0; i < 200 && !answering(); ++i) std::this_thread::sleep_for(25ms);
    }
    ~Nginx() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }
    bool answering() const {
        try {
            test_http::Connection probe(port_);
            return true;
        } catch (const std::runtime_error&) {
            return false;
        }
    }

private:
    std::string temp_paths() const {
        std::string lines;
        for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
            lines += std::string("  ") + kind + "_temp_path " + (dir_ / kind).string() + ";\n";
        return lines;
    }
    fs::path dir_;
    int port_;
    pid_t pid_ = -1;
};

class NginxFront : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kNginx)) GTEST_SKIP() << "nginx is not installed";
        dir = fs::temp_directory_path() / ("tamberlo257-nginx-" + std::to_string(::getpid()));
        fs::create_directories(dir / "site");
        std::ofstream(dir / "site" / "who.page")
            << "<%= Request.ServerVariables('REMOTE_ADDR') %>|<%= Request.ServerVariables('HTTPS') %>";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The page's answer to a client at 127.0.0.2, through the proxy or straight.
    std::string who(int port, const std::string& extra_fields = {}) {
        test_http::Connection c(port, "127.0.0.2");
        c.send("GET /who.page HTTP/1.1\r\nHost: site.example\r\n" + extra_fields + "Connection: close\r\n\r\n");
        auto reply = c.read();
        return reply ? reply->body : "(no answer)";
    }

    fs::path dir;
};

}  // namespace

TEST_F(NginxFront, ForwardedFieldsAreBelievedFromTheTrustedProxyOnly) {
    for (bool trust : {false, true}) {
        host::ServerOptions o = test_support::site_options(dir / "site");
        if (trust) o.trusted_proxies = {*host::parse_network("127.0.0.1/32")};
        test_support::RunningSite site(o);
        Nginx nginx(dir / (trust ? "nginx-trusted" : "nginx"), site.port());
        ASSERT_TRUE(nginx.answering()) << "nginx did not start";
        const std::string spoofed = "X-Forwarded-For: 6.6.6.6\r\nX-Forwarded-Proto: https\r\n";
        if (trust) {
            EXPECT_EQ(who(nginx.port()), "127.0.0.2|on");
            EXPECT_EQ(who(nginx.port(), spoofed), "127.0.0.2|on");  // the client's own word stands left of nginx's
            EXPECT_EQ(who(site.port(), spoofed), "127.0.0.2|off");  // straight from a peer that is no proxy
        } else {
            EXPECT_EQ(who(nginx.port()), "127.0.0.1|off");  // nginx itself is the client
            EXPECT_EQ(who(site.port(), spoofed), "127.0.0.2|off");
        }
    }
}
