// Runs `tamberlo257 run` on small pages and checks standard output, standard error and exit code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

namespace fs = std::filesystem;

using PageRun = test_support::ProgramRun;

// Keeps the pages of a test in a folder named after the process id, so test processes running at
// the same time do not share files.
class RunCommand : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tamberlo257-run-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path page(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the text is flushed and the file closed before the path is
        // returned and the program reads it.
        std::ofstream(dir / name) << text;
        return dir / name;
    }

    PageRun run(std::vector<std::string> args) {
        args.insert(args.begin(), "run");
        return test_support::run_program(args);
    }

    fs::path dir;
};

}  // namespace

// Without --form the request is a GET, and with it a POST. A pair is split at its first equals
// sign, so "q=x=y" gives q the value "x=y". The option's value may follow as the next word or
// after "=", and two values of one field are read back as "1, 2".
TEST_F(RunCommand, WritesTheBodyOfAGetOrAPost) {
    fs::path echo = page("echo.page",
                         "<%= Request.ServerVariables('REQUEST_METHOD') %>|<%= Request.Form('a') %>|"
                         "<%= Request.QueryString('q') %>|<%= Request.ServerVariables('REMOTE_ADDR') %>");
    PageRun get = run({echo.string(), "--query", "q=x=y"});
    EXPECT_EQ(get.exit_code, 0);
    EXPECT_EQ(get.out, "GET||x=y|127.0.0.1");
    PageRun post = run({echo.string(), "--form", "a=1", "--form=a=2", "--remote-addr", "10.0.0.9"});
    EXPECT_EQ(post.exit_code, 0);
    EXPECT_EQ(post.out, "POST|1, 2||10.0.0.9");
}

TEST_F(RunCommand, FailuresGoToStandardErrorWithThePlace) {
    fs::path broken = page("broken.page", "text\n<% Server.CreateObject('tamberlo257.NoSuchClass') %>");
    PageRun r = run({broken.string()});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("Error 429: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("broken.page, line 2)"), std::string::npos) << r.err;

    EXPECT_EQ(run({(dir / "absent.page").string()}).exit_code, 1);
    EXPECT_EQ(run({}).exit_code, 2);
    EXPECT_EQ(run({broken.string(), "--form", "no-equals-sign"}).exit_code, 2);
}
