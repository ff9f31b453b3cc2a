// The two HTML encoders on a 32,000-character text with one character in ten to encode, against a
// memcpy of the same text. Prints bytes of UTF-16 input per second and the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "host/server_object.h"
#include "ratio_reporter.h"
#include "shared/text_helpers.h"

namespace {

// Each step adds one character, so the text ends at exactly 32,000. Positions 9, 19, 29, 39 and 49
// take '<', '&', '"', 'é' and a newline, and position 59 starts again with '<', which makes 640 of
// each.
std::u16string sample() {
    std::u16string text;
    const char16_t special[] = {u'<', u'&', u'"', u'é', u'\n'};
    for (size_t i = 0; text.size() < 32000; ++i) text += i % 10 == 9 ? special[i / 10 % 5] : u"abcdefgh ij"[i % 11];
    return text;
}

const std::u16string text = sample();
// Must stay below text: globals in one file are initialised in order, and this reads its size. The
// value is 64,000.
const int64_t bytes = static_cast<int64_t>(text.size() * sizeof(char16_t));

void BM_HTMLEncode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(shared::HTMLEncode(text));
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_HTMLEncode);

void BM_ServerHTMLEncode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(host::html_encode(text));
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ServerHTMLEncode);

void BM_Memcpy(benchmark::State& state) {
    // Allocated once, outside the loop, so the baseline times the copy alone.
    std::u16string copy(text.size(), u' ');
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), static_cast<size_t>(bytes));
        benchmark::DoNotOptimize(copy.data());
        // Together with the line above it makes the copied bytes count as used; without them the
        // compiler could drop the memcpy.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_Memcpy);

}  // namespace

int main(int argc, char** argv) {
    bench::TimesReporter reporter;
    bench::run_all(argc, argv, reporter);
    // Bytes per nanosecond equal GB/s: 64,000 bytes in 32,000 ns print 2.00. This holds because
    // these benchmarks keep the default unit, nanoseconds.
    for (const char* name : {"BM_HTMLEncode", "BM_ServerHTMLEncode"})
        if (double ns = reporter.time(name); ns > 0)
            std::printf("%s: %.2f GB/s of UTF-16 input\n", name, static_cast<double>(bytes) / ns);
    reporter.print_ratio("BM_HTMLEncode", "BM_Memcpy");
    reporter.print_ratio("BM_ServerHTMLEncode", "BM_Memcpy");
    return 0;
}
