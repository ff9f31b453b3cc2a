// Commands whose subsystems are not part of this build yet.
#include <cstdio>

#include "commands.h"

namespace app {

namespace {
int not_yet(const char* name) {
    std::fprintf(stderr, "tamberlo257 %s: not available in this build\n", name);
    return 2;
}
}  // namespace

int init_db_command(const Args&) { return not_yet("init-db"); }

}  // namespace app
