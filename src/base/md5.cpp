#include "base/md5.h"

#include <openssl/evp.h>

#include <array>
#include <memory>

#include "automation/error.h"

namespace base {

namespace {

constexpr size_t kChunk = 4096;

struct ContextDeleter {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

struct DigestDeleter {
    void operator()(EVP_MD* md) const { EVP_MD_free(md); }
};

// One digest context per thread, reused, with the digest fetched once: fetching it on every
// initialisation costs more than hashing a short text.
EVP_MD_CTX* thread_context() {
    static const std::unique_ptr<EVP_MD, DigestDeleter> md(EVP_MD_fetch(nullptr, "MD5", nullptr));
    thread_local std::unique_ptr<EVP_MD_CTX, ContextDeleter> ctx(EVP_MD_CTX_new());
    if (!md || !ctx || EVP_DigestInit_ex(ctx.get(), md.get(), nullptr) != 1)
        automation::raise(automation::err::InvalidCall, u"the MD5 digest is not available from OpenSSL");
    return ctx.get();
}

// The low byte of each code unit. Blocks of a fixed size let the compiler use vector instructions.
void narrow(const char16_t* from, size_t n, unsigned char* to) {
    constexpr size_t kBlock = 64;
    size_t i = 0;
    for (; i + kBlock <= n; i += kBlock)
        for (size_t j = 0; j < kBlock; ++j) to[i + j] = static_cast<unsigned char>(from[i + j]);
    for (; i < n; ++i) to[i] = static_cast<unsigned char>(from[i]);
}

}  // namespace

std::u16string md5_hex(std::u16string_view text) {
    EVP_MD_CTX* ctx = thread_context();
    std::array<unsigned char, kChunk> bytes;
    for (size_t from = 0; from < text.size(); from += kChunk) {
        size_t n = std::min(kChunk, text.size() - from);
        narrow(text.data() + from, n, bytes.data());
        EVP_DigestUpdate(ctx, bytes.data(), n);
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest;
    unsigned int size = 0;
    EVP_DigestFinal_ex(ctx, digest.data(), &size);
    static constexpr char16_t hex[] = u"0123456789abcdef";
    std::u16string out(size * 2, u'0');
    for (unsigned int i = 0; i < size; ++i) {
        out[2 * i] = hex[digest[i] >> 4];
        out[2 * i + 1] = hex[digest[i] & 0x0F];
    }
    return out;
}

}  // namespace base
