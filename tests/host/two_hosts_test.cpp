// Two serve processes sharing one PostgreSQL database behind nginx as a round-robin load balancer,
// as a site on several hosts runs: a sign-in on one host holds on the other, a form rendered by one
// is accepted by the other, and when one host is killed under load the other goes on serving and no
// unit of work is left half-written. Runs on a PostgreSQL server only (TAMBERLO257_TEST_POSTGRESQL).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <thread>
#include <vector>

#include "automation/strings.h"
#include "support/http_client.h"
#include "support/nginx_process.h"
#include "support/serve_process.h"
#include "support/test_database.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string cookie_of(const test_http::Reply& reply) {
    const std::string set = reply.header("set-cookie");
    return set.substr(0, set.find(';'));
}

// The fields a browser posts back from the page's form: hidden and text inputs, and the checked
// radio buttons and boxes, with one text replaced when asked.
std::string posted_fields(const std::string& page, const std::string& text_field, const std::string& text) {
    auto attribute = [](const std::string& tag, const std::string& name) {
        std::smatch m;
        return std::regex_search(tag, m, std::regex(" " + name + "=\"([^\"]*)\"")) ? m[1].str() : std::string();
    };
    auto encoded = [](const std::string& value) {
        std::string out;
        for (unsigned char c : value) {
            if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
                out += static_cast<char>(c);
            } else {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                out += hex;
            }
        }
        return out;
    };
    auto unescaped = [](std::string v) {
        for (auto [from, to] :
             {std::pair{"&#39;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}})
            for (size_t at; (at = v.find(from)) != std::string::npos;) v.replace(at, std::string(from).size(), to);
        return v;
    };
    std::string body;
    const std::regex input("<input[^>]*>");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), input); it != std::sregex_iterator(); ++it) {
        const std::string tag = it->str(), type = attribute(tag, "type"), name = attribute(tag, "name");
        if (name.empty() || type == "submit") continue;
        if ((type == "radio" || type == "checkbox") && tag.find(" checked") == std::string::npos) continue;
        const std::string value = name == text_field ? text : unescaped(attribute(tag, "value"));
        body += (body.empty() ? "" : "&") + encoded(name) + "=" + encoded(value);
    }
    return body;
}

// One request on a connection of its own, with a cookie.
std::optional<test_http::Reply> request(int port, const std::string& method, const std::string& path,
                                        const std::string& cookie, const std::string& body = {}) {
    test_http::Connection c(port);
    std::string text = method + " " + path + " HTTP/1.1\r\nHost: site.example\r\nConnection: close\r\n";
    if (!cookie.empty()) text += "Cookie: " + cookie + "\r\n";
    if (!body.empty())
        text += "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\n";
    c.send(text + "\r\n" + body);
    return c.read();
}

class TwoHosts : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::on_postgresql()) GTEST_SKIP() << "two hosts share a PostgreSQL database";
        if (!fs::exists(test_support::kNginxProgram)) GTEST_SKIP() << "nginx is not installed";
        db_.emplace(test_support::Seed::Demo);
        dir_ = fs::temp_directory_path() / ("tamberlo257-two-hosts-" + std::to_string(::getpid()));
        const std::string cs = automation::to_utf8(db_->connection_string());
        for (auto& host : hosts_)
            host = std::make_unique<test_support::ServeProcess>(std::vector<std::string>{
                "--root", TAMBERLO257_SOURCE_DIR "/site", "--connection", cs, "--threads", "4"});
        nginx_ =
            std::make_unique<test_support::NginxProcess>(dir_, std::vector<int>{hosts_[0]->port(), hosts_[1]->port()});
        ASSERT_TRUE(nginx_->answering()) << "nginx did not start";
    }
    void TearDown() override {
        nginx_.reset();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    std::optional<test_support::TestDatabase> db_;
    std::unique_ptr<test_support::ServeProcess> hosts_[2];
    std::unique_ptr<test_support::NginxProcess> nginx_;
    fs::path dir_;
};

}  // namespace

TEST_F(TwoHosts, SignInFormsAndAHostKilledUnderLoad) {
    // Signed in through one host, the next pages are served signed in by both.
    auto signin = request(hosts_[0]->port(), "POST", "/signin.page", "",
                          "Email=john.smith%40example.com&Password=member-demo-2027&next=%2Fpeople%2Fdetails.page");
    ASSERT_TRUE(signin);
    ASSERT_EQ(signin->status, 303) << signin->body;
    const std::string cookie = cookie_of(*signin);
    ASSERT_FALSE(cookie.empty());
    for (int port : {hosts_[1]->port(), hosts_[0]->port(), nginx_->port(), nginx_->port()}) {
        auto page = request(port, "GET", "/people/details.page", cookie);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->status, 200) << port;
        EXPECT_NE(page->body.find("signed-in-as"), std::string::npos) << port;
    }

    // A form rendered by one host is checked by the other; a changed read-only value is refused there.
    auto form = request(hosts_[0]->port(), "GET", "/forms/protected.page", "");
    ASSERT_TRUE(form);
    const std::string fields = posted_fields(form->body, "Comment", "from the other host");
    ASSERT_NE(fields.find("FormGuid="), std::string::npos) << form->body;
    auto accepted = request(hosts_[1]->port(), "POST", "/forms/protected.page", "", fields);
    ASSERT_TRUE(accepted);
    EXPECT_NE(accepted->body.find("The form was accepted."), std::string::npos) << accepted->body;
    auto changed = request(hosts_[1]->port(), "POST", "/forms/protected.page", "",
                           std::regex_replace(fields, std::regex("M-10442"), "M-99999"));
    ASSERT_TRUE(changed);
    EXPECT_NE(changed->body.find("The form was refused"), std::string::npos) << changed->body;

    // Eight clients through the balancer; host one is killed in the middle.
    std::atomic<bool> stop{false};
    std::atomic<int> served{0}, after_kill{0}, failed_after_kill{0};
    std::atomic<bool> killed{false};
    std::vector<std::thread> clients;
    for (int t = 0; t < 8; ++t)
        clients.emplace_back([&] {
            while (!stop) {
                const bool was_killed = killed;
                try {
                    auto page = request(nginx_->port(), "GET", "/forms/protected.page", "");
                    const bool ok = page && page->status == 200;
                    ++served;
                    if (was_killed) ok ? ++after_kill : ++failed_after_kill;
                } catch (const std::runtime_error&) {
                    if (was_killed) ++failed_after_kill;
                }
            }
        });
    std::this_thread::sleep_for(1s);
    ::kill(hosts_[0]->pid(), SIGKILL);
    killed = true;
    std::this_thread::sleep_for(1500ms);
    stop = true;
    for (auto& client : clients) client.join();
    EXPECT_GT(served.load(), 50);
    EXPECT_GT(after_kill.load(), 20);
    // The balancer takes the dead host out at its first refused connection and sends the request on.
    EXPECT_LE(failed_after_kill.load(), 8);
    // Every stored form is whole: the killed host's open units were rolled back by the server.
    EXPECT_EQ(db_->value(u"SELECT count(*) FROM FormValidator f WHERE (SELECT count(*) FROM FormValidatorData d "
                         u"WHERE d.FormGuid = f.FormGuid) <> 5")
                  .as_long(),
              0);
    EXPECT_GT(db_->value(u"SELECT count(*) FROM FormValidator").as_long(), 50);
}
