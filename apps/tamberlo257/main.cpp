// tamberlo257: one-off calls, database set-up and the page host.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"

namespace {

struct Command {
    const char* name;
    int (*run)(const app::Args&);
    const char* usage;  // its lines in the overview; `tamberlo257 NAME --help` prints them alone
};

const Command kCommands[] = {
    {"call", app::call_command,
     "  call CLASS MEMBER [ARG ...]    create tamberlo257.CLASS, call MEMBER once, print the result as JSON\n"
     "                                 (each ARG is a JSON value; arguments are passed by reference)\n"
     "  call --get CLASS PROPERTY      read a property of a new object\n"},
    {"init-db", app::init_db_command,
     "  init-db --connection CS [--seed demo]\n"
     "                                 create the schema and procedures in an empty database\n"},
    {"register", app::register_command,
     "  register [--unregister]        record the library's classes in the class registry (or remove them)\n"},
    {"run", app::run_command,
     "  run PAGE [--form N=V]... [--query N=V]... [--remote-addr IP] [--connection CS]\n"
     "                                 run one page and write the response body to standard output\n"},
    {"serve", app::serve_command,
     "  serve --root DIR [--listen 127.0.0.1:8080] [--connection CS] [--threads N] [--io-threads N]\n"
     "        [--head-timeout 10] [--body-timeout 30] [--idle-timeout 5] [--max-body 1048576]\n"
     "        [--max-connections 10000] [--body-memory 256] [--trusted-proxy ADDR[/BITS]]...\n"
     "        [--drain-timeout 30] [--script-timeout 90] [--page-memory 256]\n"
     "                                 serve the pages and files of DIR over HTTP (timeouts in seconds,\n"
     "                                 page memory in MiB; --body-memory: MiB of request bodies held at once;\n"
     "                                 --trusted-proxy: a reverse proxy whose X-Forwarded-For/-Proto are\n"
     "                                 believed)\n"},
};

std::string overview() {
    std::string text = "usage: tamberlo257 COMMAND [ARG ...]\n\ncommands:\n";
    for (const Command& c : kCommands) text += c.usage;
    return text +
           "  --help                         show this text (COMMAND --help: that command's alone)\n"
           "  --version                      show the version\n";
}

std::string usage_of(const Command& c) {
    return std::string("usage: tamberlo257 ") + (c.usage + 2);
}

bool asks_for_help(const app::Args& args) {
    return std::any_of(args.begin(), args.end(), [](const std::string& a) { return a == "--help" || a == "-h"; });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
        std::strcmp(argv[1], "help") == 0) {
        std::fputs(overview().c_str(), argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("tamberlo257 %s\n", TAMBERLO257_VERSION);
        return 0;
    }
    const Command* command = nullptr;
    for (const Command& c : kCommands)
        if (std::strcmp(c.name, argv[1]) == 0) command = &c;
    if (!command) {
        std::fprintf(stderr, "tamberlo257: unknown command '%s'\n\n%s", argv[1], overview().c_str());
        return 2;
    }
    const app::Args args(argv + 2, argv + argc);
    if (asks_for_help(args)) {
        std::fputs(usage_of(*command).c_str(), stdout);
        return 0;
    }
    try {
        return command->run(args);
    } catch (const app::UsageError& e) {
        std::fprintf(stderr, "tamberlo257 %s: %s\n\n%s", argv[1], e.message.c_str(), usage_of(*command).c_str());
        return 2;
    }
}
