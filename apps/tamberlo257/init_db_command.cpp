// tamberlo257 init-db --connection CS [--seed demo]: the schema and procedures in an empty database.
#include <cstdio>

#include "automation/error.h"
#include "automation/strings.h"
#include "commands.h"
#include "data_folder.h"
#include "database/database_setup.h"

namespace app {

int init_db_command(const Args& args) {
    std::string connection;
    bool seed_demo = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--connection" && i + 1 < args.size()) {
            connection = args[++i];
        } else if (args[i] == "--seed" && i + 1 < args.size()) {
            if (args[++i] != "demo") throw UsageError{"unknown seed '" + args[i] + "' (only 'demo' exists)"};
            seed_demo = true;
        } else {
            throw UsageError{"unexpected argument '" + args[i] + "'"};
        }
    }
    if (connection.empty()) throw UsageError{"--connection CS is required"};
    try {
        db::initialise_database(automation::from_utf8(connection), db::find_db_folder(data_folder()), seed_demo);
    } catch (const automation::Error& e) {
        std::fprintf(stderr, "tamberlo257 init-db: %s (error %d)\n", automation::to_utf8(e.description()).c_str(),
                     e.number());
        return 1;
    }
    std::printf("tamberlo257 init-db: database created%s\n", seed_demo ? " with the demo data" : "");
    // The demo data's sign-in accounts (their hashes are in db/*/seed/demo.sql), for trying the site.
    if (seed_demo)
        std::printf(
            "demo sign-in accounts (demo only: never keep them on a real site):\n"
            "  member  john.smith@example.com  password member-demo-2027\n"
            "  staff   office@example.com      password office-demo-2027\n");
    return 0;
}

}  // namespace app
