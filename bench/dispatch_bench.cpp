// cMD5.md5 of "abc" called by name through Dispatch (lookup, conversion, by-reference write-back)
// against the direct typed C++ call; prints the cost ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "automation/dispatch.h"
#include "automation/factory.h"
#include "ratio_reporter.h"
#include "utilities/md5.h"

namespace {

void BM_Direct(benchmark::State& state) {
    utilities::cMD5 md5;
    std::u16string message = u"abc";
    for (auto _ : state) benchmark::DoNotOptimize(md5.md5(message));
}

void BM_Dispatch(benchmark::State& state) {
    automation::Object md5 = automation::Factory::instance().create(u"tamberlo257.cMD5");
    automation::Variant args[1];
    for (auto _ : state) {
        args[0] = automation::Variant(u"abc");  // a page's fresh argument each call
        benchmark::DoNotOptimize(md5->Invoke(u"md5", automation::CallKind::Method, args));
    }
}

// The same work for the baseline: the fresh argument text each call.
void BM_DirectWithFreshArgument(benchmark::State& state) {
    utilities::cMD5 md5;
    for (auto _ : state) {
        std::u16string message = u"abc";
        benchmark::DoNotOptimize(md5.md5(message));
    }
}

BENCHMARK(BM_Direct);
BENCHMARK(BM_DirectWithFreshArgument);
BENCHMARK(BM_Dispatch);

}  // namespace

int main(int argc, char** argv) {
    double ratio = bench::run_and_compare(argc, argv, "BM_Dispatch", "BM_Direct");
    if (ratio > 0) std::printf("ratio: Dispatch call = %.2f x the direct typed call (target <= 2)\n", ratio);
}
