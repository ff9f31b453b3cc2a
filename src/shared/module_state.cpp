#include "shared/module_state.h"

namespace shared {

ModuleState& module_state() {
    thread_local ModuleState state;
    return state;
}

}  // namespace shared
