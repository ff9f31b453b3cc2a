// tamberlo257: one-off calls, database set-up and the page host.
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

#include "commands.h"

namespace {

const char* const kUsage =
    "usage: tamberlo257 COMMAND [ARG ...]\n"
    "\n"
    "commands:\n"
    "  call CLASS MEMBER [ARG ...]    create tamberlo257.CLASS, call MEMBER once, print the result as JSON\n"
    "                                 (each ARG is a JSON value; arguments are passed by reference)\n"
    "  call --get CLASS PROPERTY      read a property of a new object\n"
    "  init-db --connection CS [--seed demo]\n"
    "                                 create the schema and procedures in an empty database\n"
    "  register [--unregister]        record the library's classes in the class registry (or remove them)\n"
    "  run PAGE [--form N=V]... [--query N=V]... [--remote-addr IP] [--connection CS]\n"
    "                                 run one page and write the response body to standard output\n"
    "  serve --root DIR [--listen 127.0.0.1:8080] [--connection CS] [--threads N] [--io-threads N]\n"
    "        [--head-timeout 10] [--body-timeout 30] [--idle-timeout 5] [--max-body 1048576]\n"
    "        [--script-timeout 90] [--page-memory 256]\n"
    "                                 serve the pages and files of DIR over HTTP (timeouts in seconds,\n"
    "                                 page memory in MiB)\n"
    "  --help                         show this text\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0 ||
        std::strcmp(argv[1], "help") == 0) {
        std::fputs(kUsage, argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    const std::map<std::string, std::function<int(const app::Args&)>> commands = {
        {"call", app::call_command}, {"init-db", app::init_db_command}, {"register", app::register_command},
        {"run", app::run_command},   {"serve", app::serve_command},
    };
    auto it = commands.find(argv[1]);
    if (it == commands.end()) {
        std::fprintf(stderr, "tamberlo257: unknown command '%s'\n\n%s", argv[1], kUsage);
        return 2;
    }
    try {
        return it->second(app::Args(argv + 2, argv + argc));
    } catch (const app::UsageError& e) {
        std::fprintf(stderr, "tamberlo257 %s: %s\n\n%s", argv[1], e.message.c_str(), kUsage);
        return 2;
    }
}
