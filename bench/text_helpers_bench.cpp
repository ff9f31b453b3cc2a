// HTMLEncode of a 32,000-character text with one character in ten to encode, against a plain copy
// of the same text. Prints characters per second and the ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "shared/text_helpers.h"

namespace {

std::map<std::string, double> g_ns;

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

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) g_ns[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_ns.count("BM_HTMLEncode") && g_ns.count("BM_PlainCopy")) {
        std::printf("HTMLEncode: %.1f million characters/s\n", 32000.0 / g_ns["BM_HTMLEncode"] * 1e3);
        std::printf("ratio BM_HTMLEncode / BM_PlainCopy = %.1f\n", g_ns["BM_HTMLEncode"] / g_ns["BM_PlainCopy"]);
    }
    benchmark::Shutdown();
    return 0;
}
