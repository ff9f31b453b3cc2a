// Runs `tamberlo257 call` and checks its JSON line and exit code.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

struct ProgramRun {
    int exit_code = -1;
    std::string output;
};

std::string shell_quoted(const std::string& arg) {
    std::string q = "'";
    for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

ProgramRun run_program(const std::vector<std::string>& args) {
    std::string command = shell_quoted(TAMBERLO257_BINARY_DIR "/tamberlo257");
    for (const auto& a : args) command += " " + shell_quoted(a);
    command += " 2>/dev/null";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

using nlohmann::json;

}  // namespace

TEST(CallCommand, ResultsTypesAndWrittenBackArguments) {
    struct Case {
        std::vector<std::string> args;
        json expected;
    } cases[] = {
        {{"cMD5", "md5", R"("abc")"},
         {{"result", "900150983cd24fb0d6963f7d28e17f72"}, {"type", "String"}, {"args", {"abc"}}}},
        {{"decrypt", "fEncryptString", R"("")"}, {{"result", nullptr}, {"type", "Empty"}, {"args", {""}}}},
        {{"decrypt", "fDecryptString", R"("")"}, {{"result", false}, {"type", "Boolean"}, {"args", {""}}}},
        {{"decrypt", "fDecryptString", R"("®ÃÓ")"}, {{"result", "abc"}, {"type", "String"}, {"args", {"®ÃÓ"}}}},
        // The Long 5 is converted to the Integer parameter in place; the key comes back doubled.
        {{"Encoder", "fGetKeyMod", "5", R"("ab")"}, {{"result", "97"}, {"type", "String"}, {"args", {5, "abababab"}}}},
        {{"encoder", "FSPLITINFO", R"("abc")"}, {{"result", "acb"}, {"type", "String"}, {"args", {"abc"}}}},
        {{"OleDB", "fAssembleString", R"("db1")", R"("web")", R"("®ÃÓ")", R"("members")", "true"},
         {{"result", "Driver=SQL Server;server=db1;uid=web;pwd=abc;database=members;"},
          {"type", "String"},
          {"args", {"db1", "web", "abc", "members", true}}}},
        {{"cccheck", "fCheckCC", R"("")", R"("ZZ")", R"("")", R"("")"},
         {{"result", "Wrong card type;Wrong length;Unknown cardtype;Invalid expiry date"},
          {"type", "String"},
          {"args", {"", "ZZ", "", ""}}}},
        {{"Helper", "returnSQLFriendlyString", R"("O'Brien")"},
         {{"result", "O''Brien"}, {"type", "String"}, {"args", {"O'Brien"}}}},
    };
    for (const auto& c : cases) {
        ProgramRun run = run_program([&] {
            std::vector<std::string> a{"call"};
            a.insert(a.end(), c.args.begin(), c.args.end());
            return a;
        }());
        SCOPED_TRACE(c.args[0] + "." + c.args[1]);
        EXPECT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(json::parse(run.output, nullptr, false), c.expected) << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << "one line";
        EXPECT_EQ(run.output.rfind(R"({"result":)", 0), 0u) << "result, type, args in this order: " << run.output;
        EXPECT_LT(run.output.find(R"("type":)"), run.output.find(R"("args":)")) << run.output;
    }
}

TEST(CallCommand, ErrorsCarryThePlatformNumbers) {
    struct Case {
        std::vector<std::string> args;
        int number;
        std::string in_description;
    } cases[] = {
        {{"call", "NoSuchClass", "Go"}, 429, "NoSuchClass"},
        {{"call", "cMD5", "sha1", R"("abc")"}, 438, "sha1"},
        {{"call", "cMD5", "md5"}, 450, "cMD5.md5"},
        {{"call", "cMD5", "md5", R"("a")", R"("b")"}, 450, "cMD5.md5"},
        {{"call", "Encoder", "fGetKeyMod", R"("x")", R"("ab")"}, 13, "argument position"},
        {{"call", "Encoder", "fGetKeyMod", "40000", R"("ab")"}, 6, "argument position"},
        {{"call", "cMD5", "md5", "null"}, 94, "argument sMessage"},
        {{"call", "cMD5", "md5", "{not json"}, 13, "not a JSON value"},
        {{"call", "--get", "cMD5", "md5"}, 450, "cMD5.md5"},  // read as a property, without its argument
        {{"call", "--get", "cMD5", "Version"}, 438, "Version"},
    };
    for (const auto& c : cases) {
        ProgramRun run = run_program(c.args);
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        EXPECT_EQ(run.exit_code, 1) << run.output;
        json line = json::parse(run.output, nullptr, false);
        ASSERT_TRUE(line.contains("error")) << run.output;
        EXPECT_EQ(line["error"]["number"], c.number) << run.output;
        EXPECT_NE(line["error"]["description"].get<std::string>().find(c.in_description), std::string::npos)
            << run.output;
        EXPECT_TRUE(line["error"]["source"].is_string());
        EXPECT_EQ(run.output.rfind(R"({"error":{"number":)", 0), 0u) << run.output;
    }
}

TEST(CallCommand, UsageErrorsAndHelp) {
    EXPECT_EQ(run_program({"call", "cMD5"}).exit_code, 2);
    EXPECT_EQ(run_program({"call", "--get", "cMD5", "md5", R"("x")"}).exit_code, 2);
    ProgramRun help = run_program({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.output.find("call CLASS MEMBER"), std::string::npos);
}
