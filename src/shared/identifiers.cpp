#include "shared/identifiers.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <pthread.h>

#include <array>
#include <atomic>
#include <cstring>

#include "automation/error.h"

namespace shared {

using automation::raise;
using automation::err::InvalidCall;

namespace {

// Random bytes are drawn from OpenSSL's generator a block at a time: one call per 32 GUIDs in place
// of one per GUID. Each GUID's bytes are wiped from the block as they are taken, and a forked child
// drops the block it inherited (otherwise parent and child would hand out the same GUIDs).
constexpr size_t kGuidBytes = 16;
constexpr size_t kGuidsPerBlock = 32;

std::atomic<unsigned> fork_generation{0};

void after_fork_in_child() {
    fork_generation.fetch_add(1, std::memory_order_relaxed);
}

struct RandomBlock {
    std::array<unsigned char, kGuidBytes * kGuidsPerBlock> bytes{};
    size_t next = sizeof(bytes);
    unsigned generation = 0;

    RandomBlock() {
        static const int registered = pthread_atfork(nullptr, nullptr, after_fork_in_child);
        (void)registered;
    }
    ~RandomBlock() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
    RandomBlock(const RandomBlock&) = delete;
    RandomBlock& operator=(const RandomBlock&) = delete;

    void take(unsigned char* out) {
        const unsigned now = fork_generation.load(std::memory_order_relaxed);
        if (next == bytes.size() || generation != now) {
            if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
                next = bytes.size();
                raise(InvalidCall, u"NewGuidString: the system's random number generator failed");
            }
            next = 0;
            generation = now;
        }
        std::memcpy(out, bytes.data() + next, kGuidBytes);
        OPENSSL_cleanse(bytes.data() + next, kGuidBytes);
        next += kGuidBytes;
    }
};

}  // namespace

std::u16string NewGuidString(const std::u16string& remove) {
    thread_local RandomBlock random;
    std::array<unsigned char, kGuidBytes> b{};
    random.take(b.data());
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);  // version 4
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    std::array<char16_t, 38> text{};
    size_t n = 0;
    text[n++] = u'{';
    for (size_t i = 0; i < b.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text[n++] = u'-';
        text[n++] = hex[b[i] >> 4];
        text[n++] = hex[b[i] & 0x0F];
    }
    text[n++] = u'}';
    OPENSSL_cleanse(b.data(), b.size());
    std::u16string guid;
    guid.reserve(n);
    for (char16_t c : std::u16string_view(text.data(), n))
        if (remove.find(c) == std::u16string::npos) guid += c;
    return guid;
}

}  // namespace shared
