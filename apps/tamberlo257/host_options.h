// Reading the options of the page-host commands (run, serve).
#pragma once

#include <string>
#include <utility>

#include "commands.h"

namespace app {

// Walks a command's arguments; "--name VALUE" and "--name=VALUE" both work.
class OptionReader {
public:
    explicit OptionReader(const Args& args) : args_(args) {}

    bool done() const { return at_ >= args_.size(); }
    // The next argument; when it is an option, its name ("--form").
    std::string next();
    // The value of the option just read; UsageError when there is none.
    std::string value(const std::string& option);

private:
    const Args& args_;
    size_t at_ = 0;
    std::string pending_;  // the value given as --name=VALUE
    bool has_pending_ = false;
};

// "NAME=VALUE" split at the first "="; UsageError without one.
std::pair<std::string, std::string> name_value(const std::string& option, const std::string& text);

// The thread's shared connection string, as --connection gives it.
void use_connection(const std::string& connection_string);

// The database the page host is to open exists and holds the tamberlo257 schema; otherwise says so
// on standard error, naming the file and init-db, and gives false.
bool check_database(const char* command, const std::string& connection_string);

}  // namespace app
