// The stand-in for the platform's registry of classes: a settings file (the RegistryFile setting,
// default var/registry.ini) whose sections are registry keys under the classes root and whose "@"
// entries are their default values:
//   [tamberlo257.address\CLSID]                     @={F8D1E3F3-...}
//   [CLSID\{F8D1E3F3-...}\InprocServer32]           @=/usr/lib/.../libtamberlo257.so.1
//   [CLSID\{F8D1E3F3-...}\LocalServer32]            @=/usr/bin/tamberlo257
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace shared {

std::filesystem::path class_registry_path();

// The default value of a key under the classes root; "" when the file, the key or the value is missing.
std::u16string registry_default_value(std::u16string_view key);

struct ClassRegistration {
    std::u16string prog_id, class_id;
};

// Records each class: its name's class identifier and the identifier's in-process and local servers.
// Entries of other classes are kept. False when the file could not be written.
bool register_classes(const std::vector<ClassRegistration>& classes, const std::u16string& inproc_server,
                      const std::u16string& local_server);
// Removes exactly the keys register_classes writes for these classes.
bool unregister_classes(const std::vector<ClassRegistration>& classes);

}  // namespace shared
