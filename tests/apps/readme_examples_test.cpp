// Runs the sample sessions of README.md ("$ build/tamberlo257 ..." and the lines printed after it)
// and checks that the program prints them, so the examples cannot drift from the program.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

struct Session {
    int line = 0;
    std::vector<std::string> args;
    std::string output;
};

// The words of a command line: blanks separate them, '...' quotes text as it is.
std::vector<std::string> words(const std::string& command) {
    std::vector<std::string> out;
    std::string current;
    bool quoted = false, any = false;
    for (char c : command) {
        if (c == '\'') {
            quoted = !quoted;
            any = true;
        } else if (c == ' ' && !quoted) {
            if (any) out.push_back(current);
            current.clear();
            any = false;
        } else {
            current += c;
            any = true;
        }
    }
    if (any) out.push_back(current);
    return out;
}

std::vector<Session> readme_sessions() {
    std::ifstream readme(TAMBERLO257_SOURCE_DIR "/README.md");
    const std::string prompt = "$ build/tamberlo257 ";
    std::vector<Session> sessions;
    bool in_code = false, in_session = false;
    int number = 0;
    for (std::string line; std::getline(readme, line);) {
        ++number;
        if (line.starts_with("```")) {
            in_code = !in_code;
            in_session = false;
        } else if (in_code && line.starts_with(prompt)) {
            sessions.push_back({number, words(line.substr(prompt.size())), {}});
            in_session = true;
        } else if (in_session) {
            sessions.back().output += line + "\n";
        }
    }
    return sessions;
}

TEST(ReadmeExamples, ProgramPrintsWhatTheReadmeShows) {
    const std::vector<Session> sessions = readme_sessions();
    ASSERT_FALSE(sessions.empty()) << "README.md shows no sample session";
    for (const Session& s : sessions) {
        test_support::ProgramRun run = test_support::run_program(s.args);
        EXPECT_EQ(run.out, s.output) << "README.md line " << s.line << "\n" << run.err;
    }
}

}  // namespace
