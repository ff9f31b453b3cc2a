// tamberlo257 run PAGE [--form NAME=VALUE]... [--query NAME=VALUE]... [--remote-addr IP] [--connection CS]
#include <cstdio>
#include <filesystem>

#include "automation/strings.h"
#include "commands.h"
#include "host/page_runner.h"
#include "host_options.h"

namespace app {

int run_command(const Args& args) {
    using automation::from_utf8;
    host::RequestData data;
    std::string page, remote_addr = "127.0.0.1", connection;
    // Kept apart from the string so that an empty --connection value is still checked and applied,
    // while leaving the option out skips both steps.
    bool has_connection = false;
    OptionReader options(args);
    while (!options.done()) {
        std::string arg = options.next();
        if (arg == "--form" || arg == "--query") {
            // Repeated names are all kept, in command-line order.
            auto [name, value] = name_value(arg, options.value(arg));
            (arg == "--form" ? data.form : data.query).emplace_back(from_utf8(name), from_utf8(value));
        } else if (arg == "--remote-addr") {
            remote_addr = options.value(arg);
        } else if (arg == "--connection") {
            connection = options.value(arg);
            has_connection = true;
        } else if (arg.rfind("--", 0) == 0 || !page.empty()) {
            // Catches unknown options and a second page. For "--foo=1" the message names just
            // "--foo", as next() has already cut off the value.
            throw UsageError{"unexpected argument '" + arg + "'"};
        } else {
            page = arg;
        }
    }
    if (page.empty()) throw UsageError{"run needs a page"};
    if (has_connection) {
        // Checked before the connection is set, so a missing database ends the command before the
        // page runs.
        if (!check_database("run", connection)) return 2;
        use_connection(connection);
    }

    // Made absolute so that a bare "a.asp" still has a parent folder to pass on; its URL path is
    // then "/a.asp".
    std::filesystem::path file = std::filesystem::absolute(page);
    std::string url_path = "/" + file.filename().string();
    // Filled in after the loop because the method depends on the form: a single --form field makes
    // the request a POST, even alongside --query.
    data.server_variables = {{u"REMOTE_ADDR", from_utf8(remote_addr)},
                             {u"REQUEST_METHOD", data.form.empty() ? u"GET" : u"POST"},
                             {u"SCRIPT_NAME", from_utf8(url_path)},
                             {u"URL", from_utf8(url_path)},
                             {u"SERVER_NAME", u"localhost"}};
    host::PageResult result = host::run_page(file.parent_path(), url_path, file, page, data);
    // On failure the body is not written; standard output stays empty and the description goes to
    // standard error.
    if (result.failure) {
        std::fprintf(stderr, "%s\n", host::describe(*result.failure).c_str());
        return 1;
    }
    // Written by length, so a zero byte in the body does not cut it short.
    std::fwrite(result.body.data(), 1, result.body.size(), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace app
