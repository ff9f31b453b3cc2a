// tamberlo257 register [--unregister]: records every class of the library in the class registry (its
// registered name, class identifier, the library as in-process server and this program as local
// server), or removes exactly those entries again.
#include <cstdio>

#include "automation/factory.h"
#include "automation/strings.h"
#include "commands.h"
#include "shared/class_registry.h"
#include "shared/library_settings.h"

namespace app {

namespace {

std::vector<shared::ClassRegistration> library_classes() {
    const auto& factory = automation::Factory::instance();
    std::vector<shared::ClassRegistration> classes;
    for (const auto& name : factory.names())
        if (std::u16string id = factory.class_id(name); !id.empty()) classes.push_back({name, id});
    return classes;
}

}  // namespace

int register_command(const Args& args) {
    const bool unregister = args.size() == 1 && args[0] == "--unregister";
    if (!args.empty() && !unregister) throw UsageError{"register takes no arguments but --unregister"};
    const auto classes = library_classes();
    const std::string registry = shared::class_registry_path().string();
    const bool written = unregister
                             ? shared::unregister_classes(classes)
                             : shared::register_classes(classes, automation::from_utf8(shared::library_file().string()),
                                                        automation::from_utf8(shared::program_file().string()));
    if (!written) {
        std::fprintf(stderr, "tamberlo257 register: cannot write the class registry %s\n", registry.c_str());
        return 1;
    }
    std::fprintf(stderr, "tamberlo257 register: %s %zu classes %s %s\n", unregister ? "removed" : "recorded",
                 classes.size(), unregister ? "from" : "in", registry.c_str());
    return 0;
}

}  // namespace app
