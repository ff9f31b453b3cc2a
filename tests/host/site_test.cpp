// The site side of the host: which file a request reaches, static files, folders, refused paths,
// and the HTTP server itself (body limit, the per-thread module state across requests).
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "component/binder.h"
#include "host/http_server.h"
#include "host/site_handler.h"
#include "shared/module_state.h"
#include "support/http_client.h"
#include "support/machine_paths.h"

namespace {

namespace fs = std::filesystem;

// Reads and sets this thread's shared connection string, as components do.
struct HostThreadState {
    std::u16string Current() { return shared::GetConnectionString(); }
    void Use(const std::u16string& cs) { shared::SetSharedConnectionString(cs); }
};
// The names given here are the ones pages call; state.page uses both Current and Use.
component::ClassBuilder<HostThreadState> describe_thread_state() {
    return std::move(component::ClassBuilder<HostThreadState>(u"HostThreadState")
                         .method(u"Current", &HostThreadState::Current)
                         .method(u"Use", &HostThreadState::Use, {u"cs"}));
}
// Registers the class so that a page can create it as 'tamberlo257.HostThreadState'.
TAMBERLO257_REGISTER(HostThreadState, describe_thread_state);

// Gives each test a small site on disk and a way to send it requests without a server. The files
// are written in SetUp and removed with the folder in TearDown, so a test may change them freely.
class Site : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("tamberlo257-site-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(root / "sub");
        write("index.page", "home <%= Request.QueryString('q') %>");
        write("sub/index.page", "<%= Request.Form('a') %>|<%= Request.Form.Count %>");
        write("style.css", ".Text { color: black }");
        // The unknown class is created on the second line, which is the line the error page has to
        // name.
        write("broken.page", "ok\n<% Server.CreateObject('tamberlo257.NoSuchClass') %>");
        // Sets the thread's connection string only when the query has use, then prints the current
        // one, so a plain request shows what earlier requests left behind.
        write("state.page",
              "<% var s = Server.CreateObject('tamberlo257.HostThreadState');"
              " if (Request.QueryString('use')) s.Use(Request.QueryString('use')); %><%= s.Current() %>");
    }
    void TearDown() override { fs::remove_all(root); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next request; an existing file is replaced.
    void write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }

    host::SiteResponse get(const std::string& path, const std::string& query = {}) {
        host::SiteRequest r;
        r.method = "GET";
        r.path = path;
        r.query = query;
        r.remote_addr = "127.0.0.1";
        host::SiteResponse response = host::handle_site_request(root, r);
        // Checked for every response fetched through get(), error pages included: none may show a
        // path of the machine.
        EXPECT_EQ(test_support::machine_path_in(response.body), "") << path;
        return response;
    }

    fs::path root;
};

}  // namespace

TEST_F(Site, PagesFoldersAndStaticFiles) {
    EXPECT_EQ(get("/", "q=1").body, "home 1");
    host::SiteResponse moved = get("/sub", "x=1");
    EXPECT_EQ(moved.status, 301);
    // The redirect adds the slash and keeps the query, so relative links resolve inside the folder
    // and no parameter is lost.
    EXPECT_EQ(moved.headers.at(0), (std::pair<std::string, std::string>("Location", "/sub/?x=1")));
    host::SiteResponse css = get("/style.css");
    EXPECT_EQ(css.status, 200);
    EXPECT_EQ(css.content_type, "text/css; charset=utf-8");
    EXPECT_EQ(css.body, ".Text { color: black }");

    host::SiteRequest post;
    post.method = "POST";
    post.path = "/sub/";
    post.content_type = "application/x-www-form-urlencoded";
    post.body = "a=x+%3Cy%3E&a=2&b=";
    // Both values of a are decoded and joined with a comma, giving "x <y>, 2". The count is 2
    // because it counts the names a and b, not the three pairs.
    EXPECT_EQ(host::handle_site_request(root, post).body, "x <y>, 2|2");
    post.path = "/style.css";
    EXPECT_EQ(host::handle_site_request(root, post).status, 405);

    // A changed page is compiled again.
    write("index.page", "home changed");
    EXPECT_EQ(get("/").body, "home changed");
}

TEST_F(Site, PathsOutsideTheRootAreRefused) {
    // The file really exists beside the root, so a path that escaped would find it and answer 200.
    write("../tamberlo257-outside.txt", "secret");
    for (const char* path : {"/../tamberlo257-outside.txt", "/sub/../../tamberlo257-outside.txt", "//etc/passwd", "/..",
                             "/sub\\..\\style.css", "/missing.page", "relative"}) {
        EXPECT_EQ(get(path).status, 404) << path;
    }
    fs::remove(root.parent_path() / "tamberlo257-outside.txt");
}

TEST_F(Site, FailingPageGetsTheErrorPage) {
    host::SiteResponse r = get("/broken.page");
    EXPECT_EQ(r.status, 500);
    EXPECT_NE(r.body.find("Error 429:"), std::string::npos) << r.body;
    EXPECT_NE(r.body.find("/broken.page, line 2"), std::string::npos) << r.body;
    EXPECT_EQ(get("/").status, 200);  // and the next page runs as usual
}

TEST_F(Site, ServerKeepsThreadState) {
    ASSERT_TRUE(tamberlo257_registered_HostThreadState);
    // Port 0 lets the system choose a free port, which bind() returns.
    host::HttpSite site({root, "127.0.0.1", 0, "Provider=SQLite;Data Source=first.db", 1, false});
    int port = site.bind();
    ASSERT_GT(port, 0);
    // listen() needs its own thread because it goes on serving until stop() is called, while the
    // test sends requests from this one.
    std::thread server([&] { site.listen(); });
    {
        using test_http::fetch;
        test_http::Connection client(port);
        client.send(test_http::request_text("POST", "/sub/", "a=1", "application/x-www-form-urlencoded"));
        EXPECT_EQ(client.read()->body, "1|1");
        // One worker thread: the server's connection string first, then what a page left on the thread.
        client.send(test_http::request_text("GET", "/state.page"));
        EXPECT_EQ(client.read()->body, "Provider=SQLite;Data Source=first.db");
        client.send(test_http::request_text("GET", "/state.page?use=second"));
        EXPECT_EQ(client.read()->body, "second");
        // fetch opens a new connection and still sees "second": the value stays with the worker
        // thread, not with the connection.
        EXPECT_EQ(fetch(port, "GET", "/state.page")->body, "second");
        // The dots are percent-encoded, so the path has to be judged after decoding.
        EXPECT_EQ(fetch(port, "GET", "/%2e%2e/%2e%2e/etc/passwd")->status, 404);
    }
    site.stop();
    server.join();
}
