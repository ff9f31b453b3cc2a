// Sessions, cookies and application values: what a page sets comes back on the next request
// (also through another serve process on the same database), what cannot be kept is refused by
// name, and the cookies carry the attributes a page gave them.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <thread>

#include "automation/strings.h"
#include "host/application_object.h"
#include "host/cookies.h"
#include "host/maintenance.h"
#include "host/page_runner.h"
#include "host/session_store.h"
#include "support/http_client.h"
#include "support/serve_process.h"
#include "support/test_database.h"

namespace {

namespace fs = std::filesystem;

// Runs small pages in-process against a test database and checks the cookies and values that come
// back. Most session tests follow one path: a page sets a value, the id is cut out of its
// Set-Cookie header, and a later page is run with that id in its Cookie header. Cookie,
// application and maintenance tests need no database fixture, and the last test repeats the
// session path over HTTP between two server processes. Application values outlive a page, so their
// test resets them before and after.
std::string set_cookie(const host::PageResult& r, const std::string& name) {
    for (const auto& [header, value] : r.headers)
        if (header == "Set-Cookie" && value.rfind(name + "=", 0) == 0) return value;
    return {};
}

// Accepts only 32 lowercase hex digits and gives an empty string otherwise. An absent cookie and
// the emptied cookie of an abandoned session therefore both read as no id.
std::string session_id_of(const std::string& cookie) {
    std::smatch m;
    return std::regex_search(cookie, m, std::regex("tamberlo257_session=([0-9a-f]{32})")) ? m[1].str() : "";
}

class Sessions : public ::testing::Test {
protected:
    // Runs page text as a request carrying the given Cookie header (and HTTPS=on when secure).
    host::PageResult page(const std::string& text, const std::string& cookie = {}, bool secure = false) {
        host::RequestData data;
        // An empty cookie argument leaves HTTP_COOKIE unset, which is a request without the header
        // and not one with an empty header.
        if (!cookie.empty()) data.server_variables[u"HTTP_COOKIE"] = automation::from_utf8(cookie);
        if (secure) data.server_variables[u"HTTPS"] = u"on";
        host::PageResult r = host::run_page_text(text, ".", "session.page", data);
        EXPECT_FALSE(r.failure) << (r.failure ? host::describe(*r.failure) : "");
        return r;
    }
    // Another cookie stands first, so the session id has to be found among several.
    std::string cookie_for(const std::string& id) { return "other=1; tamberlo257_session=" + id; }
    int32_t rows() { return db_.value(u"SELECT count(*) FROM web_session").as_long(); }

    // Made anew for each test, so row counts start from nothing. The pages are passed no
    // connection, yet rows() sees what they store here.
    test_support::TestDatabase db_;
};

TEST_F(Sessions, ValuesComeBackOnTheNextRequestWithTheirKinds) {
    // Six values are set, one for each kind that can be kept plus a second number; null counts as
    // a value.
    host::PageResult first = page(
        "<% Session.Contents.name = 'Zoë'; Session.Contents.count = 3; Session.Contents.ratio = 0.25;"
        " Session.Contents.member = true; Session.Contents.none = null;"
        " Session.Contents.since = new Date(2026, 4, 17, 9, 30, 5); %>");
    const std::string cookie = set_cookie(first, "tamberlo257_session");
    const std::string id = session_id_of(cookie);
    ASSERT_FALSE(id.empty()) << cookie;
    EXPECT_EQ(cookie, "tamberlo257_session=" + id + "; Path=/; HttpOnly; SameSite=Lax");
    EXPECT_EQ(rows(), 1);

    // Names are looked up without regard to case: 'NAME' finds name. Adding 1 to count gives 4
    // only if it came back as a number, since a string would give 31.
    host::PageResult second = page(
        "<%= Session('NAME') %>|<%= typeof Session.Contents('count') %> <%= Session('count') + 1 %>|"
        "<%= Session.Contents.ratio %>|<%= Session('member') === true %>|<%= Session('none') === null %>|"
        "<%= Session('since').getFullYear() %>-<%= Session('since').getMonth() %>-<%= Session('since').getSeconds() "
        "%>|<%= Session('missing') === undefined %>|<%= Session.SessionID %>|<%= Session.Contents.Count %>",
        cookie_for(id));
    // The month is 4 because JavaScript counts months from zero. The count stays 6 although
    // 'missing' was read before it, so reading an unknown name adds no entry.
    EXPECT_EQ(second.body, "Zoë|number 4|0.25|True|True|2026-4-5|True|" + id + "|6");
    // Nothing changed: no cookie again and no write.
    EXPECT_EQ(set_cookie(second, "tamberlo257_session"), "");
}

TEST_F(Sessions, UnknownExpiredAndMalformedIdsStartANewSession) {
    const std::string id = session_id_of(set_cookie(page("<% Session.Contents.k = 'v' %>"), "tamberlo257_session"));
    // Puts the expiry far in the past, so the id is well formed and its row exists but may no
    // longer be used.
    db_.exec(u"UPDATE web_session SET expires_at = 1");
    // Four cases: an expired id, a well-formed id that was never issued, a malformed one, and no
    // cookie at all.
    for (const std::string& given : {id, std::string(32, 'a'), std::string("../../etc"), std::string("")}) {
        host::PageResult r = page("<%= Session('k') === undefined %>:<% Session.Contents.k = 'w' %>",
                                  given.empty() ? "" : cookie_for(given));
        EXPECT_EQ(r.body, "True:") << given;
        const std::string fresh = session_id_of(set_cookie(r, "tamberlo257_session"));
        EXPECT_FALSE(fresh.empty()) << given;
        // The id a client sends is not adopted for the new session; a fresh one is issued.
        EXPECT_NE(fresh, given);
    }
    // The expired row goes with the maintenance job; the three new sessions stay.
    host::Maintenance maintenance("");
    host::add_host_jobs(maintenance);
    maintenance.run_all_now();
    // Five sessions were stored, the first one and one for each of the four ids tried. Only the
    // first has expired, so 5 - 1 = 4 remain.
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ(db_.value(u"SELECT count(*) FROM web_session WHERE session_id = '" + automation::from_utf8(id) + u"'")
                  .as_long(),
              0);
}

TEST_F(Sessions, AbandonRenewIDAndTimeout) {
    const std::string id = session_id_of(set_cookie(page("<% Session.Contents.k = 'v' %>"), "tamberlo257_session"));

    // A new id keeps the values; the old id is gone.
    host::PageResult renewed = page("<% Session.RenewID() %><%= Session('k') %>", cookie_for(id));
    EXPECT_EQ(renewed.body, "v");
    const std::string new_id = session_id_of(set_cookie(renewed, "tamberlo257_session"));
    ASSERT_FALSE(new_id.empty());
    EXPECT_NE(new_id, id);
    // Asks with the old id after the renewal: the values must be reachable through the new id
    // alone, or a renewed session would still answer to the id it replaced.
    EXPECT_EQ(page("<%= Session('k') === undefined %>", cookie_for(id)).body, "True");
    EXPECT_EQ(page("<%= Session('k') %>", cookie_for(new_id)).body, "v");

    // Timeout is kept with the session.
    page("<% Session.Timeout = 90 %>", cookie_for(new_id));
    EXPECT_EQ(page("<%= Session.Timeout %>", cookie_for(new_id)).body, "90");
    // Zero is refused with error 5, which the page catches itself because page() expects no
    // failure.
    EXPECT_EQ(page("<% try { Session.Timeout = 0 } catch (e) { Response.Write(e.number) } %>", cookie_for(new_id)).body,
              "5");

    // Abandon: this page still reads the values; the row and the cookie go.
    host::PageResult ended = page("<% Session.Abandon() %><%= Session('k') %>", cookie_for(new_id));
    EXPECT_EQ(ended.body, "v");
    // An empty value with Max-Age=0 makes the browser drop the cookie. Path is the same as when it
    // was set, since a browser treats a different path as a different cookie.
    EXPECT_EQ(set_cookie(ended, "tamberlo257_session"),
              "tamberlo257_session=; Max-Age=0; Path=/; HttpOnly; SameSite=Lax");
    EXPECT_EQ(rows(), 0);
}

TEST_F(Sessions, AnUnchangedSessionHasItsExpiryMovedOnOnlyWhenBehind) {
    const std::string id = session_id_of(set_cookie(page("<% Session.Contents.k = 'v' %>"), "tamberlo257_session"));
    auto expiry = [&] { return db_.value(u"SELECT expires_at FROM web_session").as_long(); };
    const int32_t written = expiry();
    page("<%= Session('k') %>", cookie_for(id));
    EXPECT_EQ(expiry(), written);  // read a moment later: not written again
    // Moving the stored expiry back by 300 stands in for time passing, so the test need not wait.
    db_.exec(u"UPDATE web_session SET expires_at = expires_at - 300");
    page("<%= Session('k') %>", cookie_for(id));
    // At least, not equal: the new expiry is counted from a later moment than the first and may be
    // larger.
    EXPECT_GE(expiry(), written);
}

TEST_F(Sessions, WhatCannotBeKeptIsRefusedByName) {
    // 1 / 0 is Infinity in JavaScript, a number that is refused all the same. The loop prints only
    // error numbers, so the dictionary is tried once more to get the message text.
    host::PageResult r = page(
        "<% var kinds = [[], {}, Server.CreateObject('Scripting.Dictionary'), 1 / 0];"
        " for (var i = 0; i < kinds.length; i++) {"
        "   try { Session.Contents.bad = kinds[i]; Response.Write('kept;') }"
        "   catch (e) { Response.Write(e.number + ';') } }"
        " try { Session.Contents.bad = kinds[2] } catch (e) { Response.Write(e.description) } %>");
    EXPECT_EQ(r.body,
              "13;13;13;13;Type mismatch: Session value 'bad' cannot keep an object (a component, an array or a "
              "JavaScript object); "
              "keep strings, numbers, booleans, dates or null");
    // Nothing was kept, so nothing was stored and no cookie sent.
    EXPECT_EQ(set_cookie(r, "tamberlo257_session"), "");
    EXPECT_EQ(rows(), 0);
}

TEST_F(Sessions, SecureOverTlsAndNoDatabaseForPagesThatDoNotUseIt) {
    const std::string secure = set_cookie(page("<% Session.Contents.k = 1 %>", "", true), "tamberlo257_session");
    EXPECT_NE(secure.find("; Path=/; Secure; HttpOnly; SameSite=Lax"), std::string::npos) << secure;
    // A page that never touches Session reads nothing, even with a session cookie.
    db_.exec(u"DROP TABLE web_session");
    // With the table gone any session query would fail, and page() reports a failing page. A clean
    // run therefore shows that the cookie alone causes no lookup.
    EXPECT_EQ(page("plain", cookie_for(std::string(32, 'b'))).body, "plain");
}

TEST(ResponseCookies, HeaderCarriesTheAttributesGiven) {
    // The expected headers are compared whole. The attributes come out in a fixed order whatever
    // order the page set them in: the second page sets Path before Domain, yet Domain is written
    // first. 'strict' is written as Strict, and values are percent-encoded as UTF-8, so é becomes
    // %C3%A9.
    struct Case {
        const char* page;
        const char* header;
    } cases[] = {
        {"<% Response.Cookies('c').Item = 'a b;c' %>", "c=a%20b%3Bc"},
        {"<% var c = Response.Cookies('c'); c.Item = 'x'; c.Path = '/'; c.Domain = 'example.org'; c.Secure = true;"
         " c.HttpOnly = true; c.SameSite = 'strict' %>",
         "c=x; Domain=example.org; Path=/; Secure; HttpOnly; SameSite=Strict"},
        {"<% Response.Cookies('c').Item = 'x'; Response.Cookies('c').Expires = new Date(Date.UTC(2030, 0, 2, 3, 4, 5)) "
         "%>",
         "c=x; Expires=Wed, 02 Jan 2030 03:04:05 GMT"},
        // Set through the default member and read back as it was given.
        {"<% Response.Cookies('c').Item = 'é'; Response.Write(Response.Cookies('c')) %>", "c=%C3%A9"},
    };
    for (const Case& c : cases) {
        host::PageResult r = host::run_page_text(c.page, ".", "cookie.page", {});
        ASSERT_FALSE(r.failure) << c.page << ": " << host::describe(*r.failure);
        EXPECT_EQ(set_cookie(r, "c"), c.header) << c.page;
    }
    // A space in a name, or a semicolon or line break in an attribute, would change how the header
    // is read. The doubled backslashes leave \r\n for the page's own JavaScript, so the value
    // holds a real line break.
    const char* refused[] = {"Response.Cookies('a b')", "Response.Cookies('c').Path = '/; x'",
                             "Response.Cookies('c').Domain = 'a\\r\\nX-Y: z'",
                             "Response.Cookies('c').SameSite = 'Loose'"};
    for (const char* code : refused) {
        host::PageResult r = host::run_page_text(std::string("<% ") + code + " %>", ".", "cookie.page", {});
        // These pages do not catch the error, so it ends the page and arrives in failure.
        ASSERT_TRUE(r.failure) << code;
        EXPECT_EQ(r.failure->number, 5) << code;
    }
}

TEST(RequestCookies, ReadFromTheCookieHeader) {
    host::RequestData data;
    // The first a wins over the second, and b loses its quotes and is decoded to "x y". The part
    // without an equals sign and the one without a name are skipped, while c is kept with an empty
    // value. That leaves a, b and c, hence the count of 3.
    data.server_variables[u"HTTP_COOKIE"] = u"a=1; b = \"x%20y\" ;a=2; broken; =z; c=";
    host::PageResult r = host::run_page_text(
        "<%= Request.Cookies('a') %>|<%= Request.Cookies('B') %>|<%= Request.Cookies('c') %>|"
        "<%= Request.Cookies('none') === undefined %>|<%= Request.Cookies.Count %>",
        ".", "cookie.page", data);
    ASSERT_FALSE(r.failure) << host::describe(*r.failure);
    EXPECT_EQ(r.body, "1|x y||True|3");
}

TEST(Application, ValuesAreSharedAndTheLockEndsWithThePage) {
    // The values belong to the process and not to a page, so anything left by an earlier test
    // would change the counts below.
    host::ApplicationObject::reset_for_tests();
    auto run = [](const char* page) {
        host::PageResult r = host::run_page_text(page, ".", "app.page", {});
        EXPECT_FALSE(r.failure) << page << ": " << (r.failure ? host::describe(*r.failure) : "");
        return r.body;
    };
    // Nothing is stored yet, so (undefined || 0) + 1 gives 1. The next two pages make it 2 and 3.
    run("<% Application.Lock(); Application.Contents.hits = (Application('hits') || 0) + 1; Application.Unlock() %>");
    // A page that ends holding the lock lets go of it, so the next page's write does not wait.
    run("<% Application.Lock(); Application.Contents.hits = Application.Contents('hits') + 1 %>");
    EXPECT_EQ(run("<% Application.Contents.hits = Application('hits') + 1 %><%= Application('HITS') %>"), "3");
    EXPECT_EQ(run("<% try { Application.Contents.d = Server.CreateObject('Scripting.Dictionary') }"
                  " catch (e) { Response.Write(e.number) } %>"),
              "13");
    host::ApplicationObject::reset_for_tests();
}

TEST(Maintenance, JobsRunEveryIntervalAndAFailingJobRunsAgain) {
    // Declared outside the block so that they outlive maintenance, whose jobs count in them;
    // atomic because this thread reads them while the jobs run.
    std::atomic<int> runs{0}, failures{0};
    {
        host::Maintenance maintenance("");
        maintenance.add("counting", std::chrono::milliseconds(10), [&] { ++runs; });
        maintenance.add("failing", std::chrono::milliseconds(10), [&] {
            ++failures;
            throw std::runtime_error("expected in this test");
        });
        // The loop leaves as soon as both jobs have run three times; ten seconds is only the limit
        // for a slow machine. Three failures show that a throwing job stays scheduled.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((runs < 3 || failures < 3) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(runs.load(), 3);
    EXPECT_GE(failures.load(), 3);
}

// Two serve processes on one database share their sessions.
TEST(SessionsAcrossProcesses, ASessionSetOnOneServerIsReadOnTheOther) {
    test_support::TestDatabase db;
    const fs::path root = db.file().parent_path() / "site";
    fs::create_directories(root);
    std::ofstream(root / "set.page") << "<% Session.Contents.who = Request.QueryString('who') %>set";
    std::ofstream(root / "get.page") << "<%= Session('who') %>";
    const std::string cs = automation::to_utf8(db.connection_string());
    // Both processes get the same root and connection string, so the database is the only place
    // where they can share a session.
    test_support::ServeProcess one({"--root", root.string(), "--connection", cs});
    test_support::ServeProcess two({"--root", root.string(), "--connection", cs});

    auto set = test_http::fetch(one.port(), "GET", "/set.page?who=Ann");
    ASSERT_TRUE(set);
    const std::string id = session_id_of(set->header("set-cookie"));
    ASSERT_FALSE(id.empty()) << set->header("set-cookie");
    // The request is written by hand because it has to carry the Cookie header with the id that
    // the first server issued.
    test_http::Connection c(two.port());
    c.send("GET /get.page HTTP/1.1\r\nHost: x\r\nCookie: tamberlo257_session=" + id + "\r\n\r\n");
    auto got = c.read();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->body, "Ann");
}

}  // namespace
