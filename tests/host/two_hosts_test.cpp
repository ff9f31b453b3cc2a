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
#include <map>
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

// The fields a browser posts back from the page's form: hidden and text inputs, the checked radio
// buttons and boxes, and the chosen option of each list, with the values of some replaced.
std::string posted_fields(const std::string& page, const std::map<std::string, std::string>& replaced) {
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
    auto add = [&](const std::string& name, const std::string& value) {
        auto it = replaced.find(name);
        body += (body.empty() ? "" : "&") + encoded(name) + "=" + encoded(it != replaced.end() ? it->second : value);
    };
    const std::regex input("<input[^>]*>");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), input); it != std::sregex_iterator(); ++it) {
        const std::string tag = it->str(), type = attribute(tag, "type"), name = attribute(tag, "name");
        if (name.empty() || type == "submit") continue;
        if ((type == "radio" || type == "checkbox") && tag.find(" checked") == std::string::npos) continue;
        add(name, unescaped(attribute(tag, "value")));
    }
    const std::regex list("<select[^>]*>[\\s\\S]*?</select>"), chosen("<option[^>]* selected[^>]*>");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), list); it != std::sregex_iterator(); ++it) {
        const std::string block = it->str(), name = attribute(block.substr(0, block.find('>')), "name");
        std::smatch option;
        if (!name.empty() && std::regex_search(block, option, chosen))
            add(name, unescaped(attribute(option.str(), "value")));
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
    const std::string fields = posted_fields(form->body, {{"Comment", "from the other host"}});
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

// Eight clients of the office amend the main addresses of the same two members through the
// balancer, each save replacing the address (a new location, the old link ended), as the address
// page does it. A client whose form shows a link another client has just ended gets "No such
// address" and opens the form again. Afterwards each member has one current main link, every save
// a client was told of is stored, and no link lacks its location.
TEST_F(TwoHosts, EightClientsAmendingTheSameMembersAddressesThroughBothHosts) {
    constexpr int kClients = 8, kRounds = 5;
    const int members[] = {2, 4};  // individuals 2 and 4, each with one current main address
    std::vector<std::string> cookies;
    for (int c = 0; c < kClients; ++c) {
        auto signin = request(nginx_->port(), "POST", "/signin.page", "",
                              "Email=office%40example.com&Password=office-demo-2027&next=%2Findex.page");
        ASSERT_TRUE(signin);
        ASSERT_EQ(signin->status, 303) << signin->body;
        cookies.push_back(cookie_of(*signin));
    }
    std::vector<std::string> failures(kClients);
    std::vector<std::vector<std::string>> saved(kClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c)
        clients.emplace_back([&, c] {
            try {
                for (int round = 0; round < kRounds && failures[c].empty(); ++round) {
                    const int member = members[(c + round) % 2];
                    const std::string line = "Client " + std::to_string(c) + " round " + std::to_string(round);
                    for (int attempt = 0;; ++attempt) {
                        if (attempt == 100) {
                            failures[c] = line + ": never saved";
                            break;
                        }
                        auto form = request(nginx_->port(), "GET",
                                            "/address/edit.page?member=" + std::to_string(member), cookies[c]);
                        if (!form || form->status != 200) {
                            failures[c] = line + ": the form: " + (form ? form->body : "no answer");
                            break;
                        }
                        std::smatch action;
                        if (!std::regex_search(form->body, action, std::regex("action=\"([^\"]*)\" id=\"address\""))) {
                            failures[c] = line + ": no form in " + form->body;
                            break;
                        }
                        // A home address of type 22: the site's policy stores a new address for it.
                        const std::string fields = posted_fields(
                            form->body, {{"Add1", line}, {"Town", "Town " + std::to_string(round)}, {"LocType", "22"}});
                        auto post = request(nginx_->port(), "POST", "/address/" + action[1].str(), cookies[c], fields);
                        if (post && post->status == 404 && post->body.find("No such address") != std::string::npos)
                            continue;  // another client ended the link this form showed
                        if (!post || post->status != 200 ||
                            post->body.find("The address was saved: <span id=\"saved-address\">" + line) ==
                                std::string::npos) {
                            failures[c] =
                                line + ": " + (post ? std::to_string(post->status) + " " + post->body : "no answer");
                            break;
                        }
                        saved[c].push_back(line);
                        break;
                    }
                }
            } catch (const std::exception& e) {
                failures[c] = e.what();
            }
        });
    for (auto& client : clients) client.join();
    for (int c = 0; c < kClients; ++c) EXPECT_EQ(failures[c], "") << "client " << c;

    for (int member : members) {
        const std::u16string owner = automation::from_utf8(std::to_string(member));
        EXPECT_EQ(db_->value(u"SELECT count(*) FROM individual_loc WHERE valid_to IS NULL AND main_location = 'Y' AND "
                             u"individual_ref = " +
                             owner)
                      .as_long(),
                  1)
            << "member " << member;
        EXPECT_EQ(
            db_->value(u"SELECT count(*) FROM individual_loc WHERE valid_to IS NULL AND individual_ref = " + owner)
                .as_long(),
            1)
            << "member " << member;
    }
    int total = 0;
    for (int c = 0; c < kClients; ++c)
        for (const std::string& line : saved[c]) {
            ++total;
            EXPECT_EQ(db_->value(u"SELECT count(*) FROM location l JOIN individual_loc ll ON ll.location_ref = "
                                 u"l.location_ref WHERE l.address1 = '" +
                                 automation::from_utf8(line) + u"'")
                          .as_long(),
                      1)
                << line;
        }
    EXPECT_EQ(total, kClients * kRounds);
    // Each save ended one link and added one: the links of the two members are the seed's two and one per save.
    EXPECT_EQ(db_->value(u"SELECT count(*) FROM individual_loc WHERE individual_ref IN (2, 4)").as_long(),
              2 + kClients * kRounds);
    EXPECT_EQ(db_->value(u"SELECT count(*) FROM individual_loc WHERE location_ref NOT IN (SELECT location_ref FROM "
                         u"location)")
                  .as_long(),
              0);
}
