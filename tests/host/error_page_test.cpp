// What a failed page shows its user: no path of the machine (a path under the site's root is
// shown relative to it, any other by its file name) and no connection string; the whole demo site
// on a database that is missing or empty shows none either.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "automation/strings.h"
#include "host/page_error.h"
#include "support/http_client.h"
#include "support/machine_paths.h"
#include "support/running_site.h"

namespace {

namespace fs = std::filesystem;

std::string shown(const std::string& text, const std::string& root, const std::string& connection = {}) {
    return automation::to_utf8(
        host::hide_machine_details(automation::from_utf8(text), root, {automation::from_utf8(connection)}));
}

}  // namespace

TEST(ErrorPage, MachinePathsAndConnectionStringsAreHidden) {
    const std::string tmp = fs::temp_directory_path().string();
    const std::string root = tmp + "/site-root";
    struct Case {
        std::string text, expected;
    };
    for (const Case& k : {
             Case{"cannot open " + tmp + "/x/site.db: no such file", "cannot open site.db: no such file"},
             {"The database file " + tmp + "/data/site.db does not exist; create it with tamberlo257 init-db",
              "The database file site.db does not exist; create it with tamberlo257 init-db"},
             {"template " + root + "/cpd/statement.docx is broken.", "template cpd/statement.docx is broken."},
             {"'/usr/lib/x86_64-linux-gnu/libfoo.so' not found", "'libfoo.so' not found"},
             {"(" + root + ")", "(.)"},
             {"Data Source=" + tmp + "/a.db;Password=secret failed", "Data Source=...;Password=... failed"},
             {"login failed: Server=db.internal;UID=sa;PWD=hunter2", "login failed: Server=...;UID=...;PWD=..."},
             // what is not a path of this machine stays
             {"/forms/protected.page, line 3", "/forms/protected.page, line 3"},
             {"Error 13: Type mismatch in 'a/b'", "Error 13: Type mismatch in 'a/b'"},
             {"see http://example.org/x/y", "see http://example.org/x/y"},
         })
        EXPECT_EQ(shown(k.text, root), k.expected) << k.text;
    const std::string cs = "Provider=SQLite;Data Source=" + tmp + "/x.db";
    EXPECT_EQ(shown("cannot use " + cs + " now", root, cs), "cannot use (the connection string) now");
}

// Every page of the demo site, on a database file that is missing and on one without the schema:
// each error page passes the client's check for paths of the machine, and none shows the
// connection string.
TEST(ErrorPage, DemoSiteOnABrokenDatabaseShowsNoMachineDetails) {
    const fs::path dir = fs::temp_directory_path() / ("tamberlo257-errors-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "empty.db").close();
    const fs::path site_root = fs::path(TAMBERLO257_SOURCE_DIR) / "site";
    for (const char* file : {"missing.db", "empty.db"}) {
        host::ServerOptions o = test_support::site_options(site_root);
        o.connection_string = "Provider=SQLite;Data Source=" + (dir / file).string();
        test_support::RunningSite site(o);
        int errors = 0;
        for (const auto& entry : fs::recursive_directory_iterator(site_root)) {
            if (entry.path().extension() != ".page") continue;
            const std::string url = "/" + fs::relative(entry.path(), site_root).string();
            auto reply = test_http::fetch(site.port(), "GET", url);
            ASSERT_TRUE(reply) << url;
            if (reply->status < 400) continue;
            ++errors;
            EXPECT_EQ(reply->body.find("Data Source"), std::string::npos) << url << "\n" << reply->body;
        }
        EXPECT_GT(errors, 0) << file;  // the database pages did fail, so their pages were checked
    }
    fs::remove_all(dir);
}
