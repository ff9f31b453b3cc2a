// Runs the benchmarks of a program and prints the ratio of two of them, measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// Real time per iteration of two named benchmarks; with repetitions, their medians.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter(std::string ours, std::string baseline)
        : ours_name_(std::move(ours)), baseline_name_(std::move(baseline)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            if (r.run_type != Run::RT_Iteration && !median) continue;
            std::string name = r.run_name.function_name;
            double* slot = name == ours_name_ ? &ours_ : name == baseline_name_ ? &baseline_ : nullptr;
            if (slot && (median || !have_median_[slot == &ours_])) *slot = r.GetAdjustedRealTime();
            if (slot && median) have_median_[slot == &ours_] = true;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double ours() const { return ours_; }
    double baseline() const { return baseline_; }

private:
    std::string ours_name_, baseline_name_;
    double ours_ = 0, baseline_ = 0;
    bool have_median_[2] = {false, false};
};

// Runs everything; returns ours / baseline time (0 when either did not run).
inline double run_and_compare(int argc, char** argv, const std::string& ours, const std::string& baseline) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(ours, baseline);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.ours() > 0 && reporter.baseline() > 0 ? reporter.ours() / reporter.baseline() : 0;
}

}  // namespace bench
