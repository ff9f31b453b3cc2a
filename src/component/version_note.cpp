// The version record of the library and the program: an ELF note named "tamberlo257" (type 1) whose
// description is the project version, so a tool can read a file's version without loading or running
// it. Compiled into both the library and the program.
#include <cstdint>

#ifndef TAMBERLO257_VERSION
#error "TAMBERLO257_VERSION must be defined by the build"
#endif

namespace {

constexpr char kVersion[] = TAMBERLO257_VERSION;

struct alignas(4) VersionNote {
    uint32_t name_size = sizeof("tamberlo257");
    uint32_t description_size = sizeof(kVersion);
    uint32_t type = 1;
    char name[(sizeof("tamberlo257") + 3) / 4 * 4] = "tamberlo257";
    char description[(sizeof(kVersion) + 3) / 4 * 4] = TAMBERLO257_VERSION;
};

[[gnu::used, gnu::section(".note.tamberlo257.version")]] const VersionNote version_note{};

}  // namespace
