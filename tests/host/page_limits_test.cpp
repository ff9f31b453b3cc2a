// Page limits: a page that runs past its time limit or its memory cap is stopped with an error
// page, what it began in the database is rolled back, and the next page on the same worker runs.
#include "host/page_limits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "automation/strings.h"
#include "host/page_runner.h"
#include "support/http_client.h"
#include "support/serve_process.h"
#include "support/test_database.h"

namespace {

using Clock = std::chrono::steady_clock;

host::PageResult page(const std::string& text) {
    return host::run_page_text(text, ".", "limits.page", {});
}

// Sets the default limits for one test and puts the previous ones back.
class LimitsScope {
public:
    explicit LimitsScope(host::PageLimits limits) : saved_(host::default_page_limits()) {
        host::set_default_page_limits(limits);
    }
    ~LimitsScope() { host::set_default_page_limits(saved_); }

private:
    host::PageLimits saved_;
};

TEST(PageLimits, ARunawayPageIsStoppedAtItsTimeLimitHoweverItLoops) {
    const char* runaways[] = {
        "<% Server.ScriptTimeout = 1; while (true) {} %>",
        // Catching the engine's error does not keep the page going, nor does ending it.
        "<% Server.ScriptTimeout = 1; for (;;) { try { while (true) {} } catch (e) {} } %>",
        "<% Server.ScriptTimeout = 1; try { while (true) {} } catch (e) { Response.End() } %>",
        "<% Server.ScriptTimeout = 1;\n function spin() { for (;;) {} }\n spin() %>",
    };
    for (const char* text : runaways) {
        const auto started = Clock::now();
        host::PageResult r = page(text);
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(5)) << text;
        ASSERT_TRUE(r.failure) << text;
        EXPECT_EQ(r.failure->number, automation::err::ScriptTimedOut) << text;
        EXPECT_EQ(r.status, 500);
        EXPECT_NE(r.failure->description.find(u"time limit of 1 s"), std::u16string::npos);
        // The worker's engine runs the next page as usual.
        EXPECT_EQ(page("<%= Server.ScriptTimeout %>").body, "90");
    }
    EXPECT_EQ(page("<%= Server.ScriptTimeout %>").body, "90");
    host::PageResult refused = page("<% Server.ScriptTimeout = 0 %>");
    ASSERT_TRUE(refused.failure);
    EXPECT_EQ(refused.failure->number, 5);
}

TEST(PageLimits, APageOverItsMemoryCapIsStopped) {
    LimitsScope limits({std::chrono::seconds(30), size_t{32} << 20});
    host::PageResult r = page("<% var s = 'x', kept = []; while (true) { s = s + s; kept.push(s) } %>");
    ASSERT_TRUE(r.failure);
    EXPECT_EQ(r.failure->number, automation::err::OutOfMemory);
    EXPECT_NE(r.failure->description.find(u"memory limit of 32 MiB"), std::u16string::npos);
    // The text a page writes is held until it ends, so it counts too.
    host::PageResult written = page("<% var mib = new Array(1 << 19).join('x'); for (;;) Response.Write(mib) %>");
    ASSERT_TRUE(written.failure);
    EXPECT_EQ(written.failure->number, automation::err::OutOfMemory);
    // Memory the page took is the engine's again, and a page within the cap runs.
    EXPECT_EQ(page("<% var a = []; for (var i = 0; i < 1000; i++) a.push('v' + i) %><%= a.length %>").body, "1000");
}

// The engine's own regular expressions cannot be interrupted by the time limit: their step limit
// ends a runaway match with an error instead.
TEST(PageLimits, APageRegularExpressionStopsAtItsStepLimit) {
    const auto started = Clock::now();
    host::PageResult r =
        page("<% try { /(a+)+$/.test(new Array(5001).join('a') + '!') } catch (e) { Response.Write(e.name) } %>");
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(r.body, "RangeError");
}

TEST(PageLimits, AStoppedPageLeavesNothingWritten) {
    test_support::TestDatabase db;
    host::PageResult r = page(
        "<% Server.ScriptTimeout = 1; var c = Server.CreateObject('ADODB.Connection'); c.Open(); c.BeginTrans();"
        " c.Execute(\"INSERT INTO web_config (global_config, setting) VALUES ('half', 'done')\"); while (true) {} %>");
    ASSERT_TRUE(r.failure);
    EXPECT_EQ(r.failure->number, automation::err::ScriptTimedOut);
    EXPECT_EQ(db.value(u"SELECT count(*) FROM web_config WHERE global_config = 'half'").as_long(), 0);
}

// Over HTTP with two workers: both held by runaway pages, the server still answers once they are
// stopped, and the log names the page.
TEST(PageLimits, TheServerAnswersAgainAfterRunawayPages) {
    test_support::TestDatabase db;
    const std::string cs = automation::to_utf8(db.connection_string());
    const std::string root = TAMBERLO257_SOURCE_DIR "/tests/fixtures/limits";
    test_support::ServeProcess serve({"--root", root, "--connection", cs, "--threads", "2", "--script-timeout", "1"});
    test_http::Connection a(serve.port()), b(serve.port());
    a.send(test_http::request_text("GET", "/runaway.page"));
    b.send(test_http::request_text("GET", "/runaway.page"));
    auto first = a.read(false, std::chrono::seconds(10));
    auto second = b.read(false, std::chrono::seconds(10));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->status, 500);
    EXPECT_EQ(second->status, 500);
    auto next = test_http::fetch(serve.port(), "GET", "/ok.page");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->body, "ok");
    EXPECT_NE(
        serve.log().find("page /runaway.page stopped (in /runaway.page, line 2): it ran past its time limit of 1 s"),
        std::string::npos)
        << serve.log();
}

}  // namespace
