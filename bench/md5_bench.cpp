// cMD5.md5 of a 32,767-character text against OpenSSL's MD5 of the same bytes; prints the throughput ratio.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ratio_reporter.h"
#include "utilities/md5.h"

namespace {

constexpr size_t kLength = 32767;

// Cycles through the 95 printable ASCII characters from space to '~': i = 94 gives '~' and i = 95
// starts again at the space.
std::u16string message() {
    std::u16string text(kLength, u'\0');
    for (size_t i = 0; i < kLength; ++i) text[i] = static_cast<char16_t>(u' ' + i % 95);
    return text;
}

// Keeps the low byte of each UTF-16 unit. That loses nothing for message(), whose characters all
// lie below 128, so both digests cover the same byte values.
std::string bytes_of(const std::u16string& text) {
    std::string bytes(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text[i] & 0xFF);
    return bytes;
}

void BM_cMD5(benchmark::State& state) {
    utilities::cMD5 md5;
    std::u16string text = message();
    for (auto _ : state) benchmark::DoNotOptimize(md5.md5(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLength));
}

// The baseline: OpenSSL's one-shot digest of the bytes, written as hexadecimal text as well.
void BM_OpenSSL_MD5(benchmark::State& state) {
    std::string bytes = bytes_of(message());
    for (auto _ : state) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLength));
}

BENCHMARK(BM_cMD5);
BENCHMARK(BM_OpenSSL_MD5);

}  // namespace

int main(int argc, char** argv) {
    // The result is time over time, so its inverse is the throughput ratio: a time ratio of 1.25
    // prints 0.80. It is 0 when a command-line filter left out either benchmark, and then nothing
    // is printed instead of dividing by zero.
    double time_ratio = bench::run_and_compare(argc, argv, "BM_cMD5", "BM_OpenSSL_MD5");
    if (time_ratio > 0)
        std::printf("ratio: cMD5.md5 throughput = %.2f x OpenSSL MD5 on the same bytes (target >= 0.9)\n",
                    1 / time_ratio);
}
