// tamberlo257 serve --root DIR [--listen 127.0.0.1:8080] [--connection CS] [--threads N]
#include <cstdio>
#include <filesystem>

#include "commands.h"
#include "host/http_server.h"
#include "host_options.h"
#include "shared/database/wal_checkpoints.h"

namespace app {

int serve_command(const Args& args) {
    host::ServerOptions server;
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
            try {
                server.port = std::stoi(listen.substr(colon + 1));
            } catch (const std::exception&) {
                throw UsageError{"--listen: '" + listen.substr(colon + 1) + "' is not a port"};
            }
            if (server.port < 0 || server.port > 65535) throw UsageError{"--listen: port out of range"};
        } else if (arg == "--connection") {
            server.connection_string = options.value(arg);
        } else if (arg == "--threads") {
            std::string n = options.value(arg);
            try {
                server.threads = std::stoi(n);
            } catch (const std::exception&) {
                throw UsageError{"--threads: '" + n + "' is not a number"};
            }
            if (server.threads < 1 || server.threads > 256) throw UsageError{"--threads takes 1 to 256"};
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
    // The SQLite logs are checkpointed on a thread of their own while the server runs.
    db::BackgroundCheckpoints checkpoints;
    return host::serve(server);
}

}  // namespace app
