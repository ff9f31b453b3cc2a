// Runs the benchmarks of a program and prints ratios of their times, measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

// Real time per iteration of every benchmark by function name; with repetitions, the medians.
class TimesReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            const std::string name = r.run_name.function_name;
            if (median) medians_.insert(name);
            if (median || !medians_.count(name)) ns_[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Nanoseconds per iteration; 0 when the benchmark did not run.
    double time(const std::string& name) const {
        auto it = ns_.find(name);
        return it == ns_.end() ? 0 : it->second;
    }
    // ours / baseline, 0 when either did not run.
    double ratio(const std::string& ours, const std::string& baseline) const {
        return time(ours) > 0 && time(baseline) > 0 ? time(ours) / time(baseline) : 0;
    }
    // Prints "ratio OURS / BASELINE = R" when both ran.
    void print_ratio(const std::string& ours, const std::string& baseline) const {
        if (double r = ratio(ours, baseline); r > 0)
            std::printf("ratio %s / %s = %.2f\n", ours.c_str(), baseline.c_str(), r);
    }

private:
    std::map<std::string, double> ns_;
    std::set<std::string> medians_;
};

// Runs every benchmark of the program with the reporter.
inline void run_all(int argc, char** argv, TimesReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

// Runs everything; returns ours / baseline time (0 when either did not run).
inline double run_and_compare(int argc, char** argv, const std::string& ours, const std::string& baseline) {
    TimesReporter reporter;
    run_all(argc, argv, reporter);
    return reporter.ratio(ours, baseline);
}

}  // namespace bench
