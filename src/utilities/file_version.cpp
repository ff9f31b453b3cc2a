/*
 * Opens a file, has libelf parse it and searches its note sections for the version record, giving
 * an empty text when a step fails. file_version owns the descriptor and the ELF handle through
 * small closing types; version_in borrows the handle and converts the text while the data is still
 * loaded.
 */
#include "utilities/file_version.h"

#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <unistd.h>

#include <cstring>
#include <memory>

#include "automation/strings.h"

namespace utilities {

namespace {

constexpr const char* kNoteName = "tamberlo257";
constexpr uint32_t kVersionNoteType = 1;
// As much of the text as the platform's version query gives.
constexpr size_t kMaxVersionLength = 254;

struct OpenFile {
    int fd;
    ~OpenFile() {
        if (fd >= 0) ::close(fd);
    }
};
struct ElfCloser {
    void operator()(Elf* elf) const { elf_end(elf); }
};

std::u16string version_in(Elf* elf) {
    Elf_Scn* section = nullptr;
    while ((section = elf_nextscn(elf, section)) != nullptr) {
        GElf_Shdr header;
        if (!gelf_getshdr(section, &header) || header.sh_type != SHT_NOTE) continue;
        Elf_Data* data = elf_getdata(section, nullptr);
        if (!data) continue;
        GElf_Nhdr note;
        size_t offset = 0, name_at = 0, description_at = 0;
        while ((offset = gelf_getnote(data, offset, &note, &name_at, &description_at)) > 0) {
            const char* base = static_cast<const char*>(data->d_buf);
            // The + 1 is for the terminating NUL that an ELF note counts in its name size. Sizes
            // are compared first, so memcmp runs only on a name of the expected length.
            if (note.n_type != kVersionNoteType || note.n_namesz != std::strlen(kNoteName) + 1 ||
                std::memcmp(base + name_at, kNoteName, note.n_namesz) != 0)
                continue;
            std::string_view text(base + description_at, note.n_descsz);
            text = text.substr(0, std::min(text.find('\0'), kMaxVersionLength));
            return automation::from_utf8(text);
        }
    }
    return {};
}

}  // namespace

std::u16string file_version(const std::filesystem::path& file) {
    // libelf needs this call before elf_begin can work.
    if (elf_version(EV_CURRENT) == EV_NONE) return {};
    OpenFile open_file{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (open_file.fd < 0) return {};
    // Declared after open_file, so it is destroyed first and elf_end runs while the descriptor is
    // still open.
    std::unique_ptr<Elf, ElfCloser> elf(elf_begin(open_file.fd, ELF_C_READ, nullptr));
    if (!elf || elf_kind(elf.get()) != ELF_K_ELF) return {};
    return version_in(elf.get());
}

}  // namespace utilities
