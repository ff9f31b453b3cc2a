// HTMLEncode of a 32,000-character text with one character in ten to encode, against a plain copy
// of the same text. Prints characters per second and the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "ratio_reporter.h"
#include "shared/text_helpers.h"

namespace {

std::u16string sample() {
    std::u16string text;
    const char16_t special[] = {u'<', u'&', u'"', u'é', u'\n'};
    for (size_t i = 0; text.size() < 32000; ++i) text += i % 10 == 9 ? special[i / 10 % 5] : u"abcdefgh ij"[i % 11];
    return text;
}

void BM_HTMLEncode(benchmark::State& state) {
    const std::u16string text = sample();
    for (auto _ : state) benchmark::DoNotOptimize(shared::HTMLEncode(text));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_HTMLEncode);

void BM_PlainCopy(benchmark::State& state) {
    const std::u16string text = sample();
    for (auto _ : state) {
        std::u16string copy(text);
        benchmark::DoNotOptimize(copy);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PlainCopy);

}  // namespace

int main(int argc, char** argv) {
    bench::TimesReporter reporter;
    bench::run_all(argc, argv, reporter);
    if (double ns = reporter.time("BM_HTMLEncode"); ns > 0)
        std::printf("HTMLEncode: %.1f million characters/s\n", 32000.0 / ns * 1e3);
    reporter.print_ratio("BM_HTMLEncode", "BM_PlainCopy");
    return 0;
}
