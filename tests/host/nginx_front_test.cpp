// Debian's nginx in front of the page host, as the README sets it up: with --trusted-proxy the page
// sees the client's address and scheme as nginx passes them; without it, or from a peer that is
// not the proxy, the forwarded fields are ignored.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "support/http_client.h"
#include "support/nginx_process.h"
#include "support/running_site.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test_support::kNginxProgram;
using Nginx = test_support::NginxProcess;

class NginxFront : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kNginxProgram)) GTEST_SKIP() << "nginx is not installed";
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
        Nginx nginx(dir / (trust ? "nginx-trusted" : "nginx"), {site.port()});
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
