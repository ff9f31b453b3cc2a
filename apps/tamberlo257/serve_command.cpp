// tamberlo257 serve --root DIR [--listen 127.0.0.1:8080] [--connection CS] [--threads N] [--io-threads N]
//   [--head-timeout S] [--body-timeout S] [--idle-timeout S] [--max-body BYTES] [--max-connections N]
//   [--body-memory MIB] [--trusted-proxy ADDR[/BITS]]... [--drain-timeout S] [--script-timeout S]
//   [--page-memory MIB]
#include <cstdio>
#include <filesystem>

#include "automation/strings.h"
#include "commands.h"
#include "database/wal_checkpoints.h"
#include "host/http_server.h"
#include "host/maintenance.h"
#include "host/page_limits.h"
#include "host/session_store.h"
#include "host/stored_forms_expiry.h"
#include "host_options.h"

namespace app {

namespace {

// Parses text as a decimal number and requires it to lie between low and high, both included. The
// option name is used just for the messages.
long long whole_number(const std::string& option, const std::string& text, long long low, long long high) {
    size_t used = 0;
    long long n = 0;
    try {
        n = std::stoll(text, &used);
    } catch (const std::exception&) {
        // std::stoll throws for text without digits and for numbers too large for long long; both
        // are then reported as not a whole number.
        used = 0;
    }
    // The whole text must be consumed: for "10s" used is 2 and the size is 3, so it is refused.
    if (used == 0 || used != text.size()) throw UsageError{option + ": '" + text + "' is not a whole number"};
    if (n < low || n > high)
        throw UsageError{option + " takes " + std::to_string(low) + " to " + std::to_string(high) + ", not " + text};
    return n;
}

// Accepts 1 to 3600 seconds and widens to milliseconds on return, so "5" becomes 5000 ms. Zero is
// refused, so a timeout cannot be switched off this way.
std::chrono::milliseconds seconds(const std::string& option, const std::string& text) {
    return std::chrono::seconds(whole_number(option, text, 1, 3600));
}

}  // namespace

int serve_command(const Args& args) {
    host::ServerOptions server;
    host::PageLimits limits;
    bool has_root = false;
    OptionReader options(args);
    while (!options.done()) {
        std::string arg = options.next();
        if (arg == "--root") {
            server.root = options.value(arg);
            has_root = true;
        } else if (arg == "--listen") {
            std::string listen = options.value(arg);
            size_t colon = listen.rfind(':');
            if (colon == std::string::npos) throw UsageError{"--listen takes HOST:PORT, not '" + listen + "'"};
            server.host = listen.substr(0, colon);
            server.port = static_cast<int>(whole_number("--listen port", listen.substr(colon + 1), 0, 65535));
        } else if (arg == "--connection") {
            server.connection_string = options.value(arg);
        } else if (arg == "--threads") {
            server.threads = static_cast<int>(whole_number(arg, options.value(arg), 1, 256));
        } else if (arg == "--io-threads") {
            server.io_threads = static_cast<int>(whole_number(arg, options.value(arg), 1, 64));
        } else if (arg == "--head-timeout") {
            server.head_timeout = seconds(arg, options.value(arg));
        } else if (arg == "--body-timeout") {
            server.body_timeout = seconds(arg, options.value(arg));
        } else if (arg == "--idle-timeout") {
            server.idle_timeout = seconds(arg, options.value(arg));
        } else if (arg == "--script-timeout") {
            limits.script_timeout = std::chrono::seconds(whole_number(arg, options.value(arg), 1, 86400));
        } else if (arg == "--page-memory") {
            limits.memory_bytes = static_cast<size_t>(whole_number(arg, options.value(arg), 1, 1 << 20)) << 20;
        } else if (arg == "--max-body") {
            server.max_body = static_cast<size_t>(whole_number(arg, options.value(arg), 0, 1LL << 30));
        } else if (arg == "--max-connections") {
            server.max_connections = static_cast<size_t>(whole_number(arg, options.value(arg), 1, 1'000'000));
        } else if (arg == "--body-memory") {
            server.body_memory = static_cast<size_t>(whole_number(arg, options.value(arg), 1, 1 << 20)) << 20;
        } else if (arg == "--trusted-proxy") {
            std::string text = options.value(arg);
            auto network = host::parse_network(text);
            if (!network)
                throw UsageError{"--trusted-proxy takes ADDR or ADDR/BITS (IPv4 or IPv6), not '" + text + "'"};
            server.trusted_proxies.push_back(*network);
        } else if (arg == "--drain-timeout") {
            server.drain_timeout = seconds(arg, options.value(arg));
        } else {
            throw UsageError{"unexpected argument '" + arg + "'"};
        }
    }
    if (!has_root) throw UsageError{"serve needs --root DIR"};
    if (!std::filesystem::is_directory(server.root)) {
        std::fprintf(stderr, "tamberlo257 serve: '%s' is not a folder\n", server.root.string().c_str());
        return 2;
    }
    if (!check_database("serve", server.connection_string)) return 2;
    // The SQLite logs are checkpointed on a thread of their own while the server runs; it must not
    // take the stop signals meant for the server.
    host::block_stop_signals();
    db::BackgroundCheckpoints checkpoints;
    host::set_default_page_limits(limits);
    host::set_session_connection(automation::from_utf8(server.connection_string));
    // Expired sessions and the like are removed on a thread of their own.
    host::Maintenance maintenance(server.connection_string);
    host::add_host_jobs(maintenance);
    host::add_stored_forms_job(maintenance);
    return host::serve(server);
}

}  // namespace app
