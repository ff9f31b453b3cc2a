// Times a subject against its baseline in alternating rounds: each round runs every entry for the
// same number of iterations, the order turned by one each round, so that a burst of load, a WAL
// checkpoint or a cold cache falls on all of them alike. A ratio is the median over the rounds of
// one round's ratio, given with its quartiles so that its spread is seen.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace bench {

class AlternatingRounds {
public:
    AlternatingRounds(int rounds, int iterations_per_round) : rounds_(rounds), iterations_(iterations_per_round) {}

    // An entry: one iteration of its work, false when it failed.
    void add(std::string name, std::function<bool()> once) {
        entries_.push_back({std::move(name), std::move(once), {}});
    }

    // Runs the rounds after one warm-up round that is not counted; false, naming the entry, when an
    // iteration failed.
    bool run() {
        for (int round = -1; round < rounds_; ++round)
            for (size_t k = 0; k < entries_.size(); ++k) {
                Entry& entry = entries_[(k + static_cast<size_t>(round + 1)) % entries_.size()];
                const auto start = std::chrono::steady_clock::now();
                for (int i = 0; i < iterations_; ++i)
                    if (!entry.once()) {
                        std::fprintf(stderr, "%s failed in round %d\n", entry.name.c_str(), round);
                        return false;
                    }
                const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
                if (round >= 0) entry.us_per_iteration.push_back(spent.count() / iterations_);
            }
        return true;
    }

    // The median time of one iteration over the rounds, in microseconds.
    double median_us(const std::string& name) const { return median(find(name).us_per_iteration); }

    struct Ratio {
        double median, lower_quartile, upper_quartile;
    };
    // subject / baseline per round: the median and quartiles over the rounds. Each (entry, weight)
    // of adjust adds weight times that entry's time of the round to the subject's, so that a part
    // measured on its own can be taken out (weight -1) or put in.
    Ratio ratio(const std::string& subject, const std::string& baseline,
                const std::vector<std::pair<std::string, double>>& adjust = {}) const {
        const Entry &s = find(subject), &b = find(baseline);
        std::vector<double> ratios;
        for (size_t r = 0; r < s.us_per_iteration.size(); ++r) {
            double time = s.us_per_iteration[r];
            for (const auto& [name, weight] : adjust) time += weight * find(name).us_per_iteration[r];
            ratios.push_back(time / b.us_per_iteration[r]);
        }
        return {median(ratios), quantile(ratios, 0.25), quantile(ratios, 0.75)};
    }

    // A line per entry with its median time of one iteration.
    void print_times() const {
        for (const Entry& e : entries_)
            std::printf("%-44s %10.1f us per iteration (median of %d rounds of %d)\n", e.name.c_str(),
                        median(e.us_per_iteration), rounds_, iterations_);
    }

private:
    struct Entry {
        std::string name;
        std::function<bool()> once;
        std::vector<double> us_per_iteration;
    };

    const Entry& find(const std::string& name) const {
        auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
        if (it == entries_.end()) throw std::invalid_argument("no entry named " + name);
        return *it;
    }
    static double quantile(std::vector<double> values, double q) {
        if (values.empty()) return 0;
        std::sort(values.begin(), values.end());
        const double at = q * static_cast<double>(values.size() - 1);
        const size_t low = static_cast<size_t>(at);
        const size_t high = std::min(low + 1, values.size() - 1);
        return values[low] + (values[high] - values[low]) * (at - static_cast<double>(low));
    }
    static double median(const std::vector<double>& values) { return quantile(values, 0.5); }

    int rounds_, iterations_;
    std::vector<Entry> entries_;
};

}  // namespace bench
