// Runs `tamberlo257 call` and checks its JSON line and exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

using test_support::ProgramRun;
using test_support::run_program;

using nlohmann::json;

}  // namespace

// Each row gives a class, a member and arguments written as JSON text, so a string argument
// carries its own double quotes. Names match whatever their case: the rows use both "Encoder" and
// "encoder", and "FSPLITINFO" in capitals. The args member shows the arguments after the call, so
// a parameter the member changed comes back changed: in the OleDB row "®ÃÓ" goes in and "abc"
// comes out.
TEST(CallCommand, ResultsTypesAndWrittenBackArguments) {
    struct Case {
        std::vector<std::string> args;
        // A brace list becomes a JSON object only if every element is a pair that starts with a
        // string. {"abc"} is therefore an array of one, while the outer list of pairs is an
        // object.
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
        EXPECT_EQ(run.exit_code, 0) << run.out;
        // With exceptions switched off, text that is not JSON parses to a discarded value. That
        // value is unequal to the expected object, so the case fails with its output shown and the
        // loop goes on.
        EXPECT_EQ(json::parse(run.out, nullptr, false), c.expected) << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << "one line";
        // Parsed objects compare without regard to member order, so the order can only be checked
        // on the raw text. rfind from position 0 is a starts-with test.
        EXPECT_EQ(run.out.rfind(R"({"result": )", 0), 0u) << "result, type, args in this order: " << run.out;
        // A missing type member gives npos, the largest position, and so fails the comparison.
        EXPECT_LT(run.out.find(R"(, "type": ")"), run.out.find(R"(, "args": [)")) << run.out;
    }
}

// These rows hold the whole command line, "call" included, because --get has to stand before the
// class name. The trace label reads words 1 and 2, so a row needs at least three words. 40000
// gives overflow (6) because an Integer ends at 32767, while the text "x" gives a type mismatch
// (13).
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
        EXPECT_EQ(run.exit_code, 1) << run.out;
        json line = json::parse(run.out, nullptr, false);
        // Stops the test here, since the lookups below need an error object to read from.
        ASSERT_TRUE(line.contains("error")) << run.out;
        EXPECT_EQ(line["error"]["number"], c.number) << run.out;
        EXPECT_NE(line["error"]["description"].get<std::string>().find(c.in_description), std::string::npos) << run.out;
        EXPECT_TRUE(line["error"]["source"].is_string());
        EXPECT_EQ(run.out.rfind(R"({"error": {"number": )", 0), 0u) << run.out;
    }
}

// Exit code 2 means the command line itself was not accepted, while a call that was tried and
// failed exits with 1. With --get, even one argument after the member is a usage error.
TEST(CallCommand, UsageErrorsAndHelp) {
    EXPECT_EQ(run_program({"call", "cMD5"}).exit_code, 2);
    EXPECT_EQ(run_program({"call", "--get", "cMD5", "md5", R"("x")"}).exit_code, 2);
    ProgramRun help = run_program({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_NE(help.out.find("call CLASS MEMBER"), std::string::npos);
}
