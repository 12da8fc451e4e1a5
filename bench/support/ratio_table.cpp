/*
 * Runs the registered benchmarks and prints tables that set their figures against targets.
 * run_benchmarks adds default flags, gathers each repetition's time through CollectingReporter and
 * returns medians in nanoseconds, keyed by run name. print_ratio_table looks its figures up by
 * those names, while print_count_table takes values as given; both share the verdict rules and
 * return how many targets were missed. Benchmarks must be registered before run_benchmarks is
 * called.
 */
#include "bench/support/ratio_table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace bench {
namespace {

constexpr const char* kDefaultFlags[] = {
    "--benchmark_repetitions=5",
    "--benchmark_enable_random_interleaving=true",
    "--benchmark_min_time=0.1",
};

// Every repetition's time kept. Of Google Benchmark's console output only
// the machine's description is printed; the tables show the medians.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            // Aggregates such as the mean are skipped, as they would count as further samples, and
            // so are runs that ended in an error.
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            // The name without any aggregate suffix, so all repetitions gather under one key. It
            // does carry "/manual_time" for manually timed benchmarks, and a Figure must spell it
            // the same way.
            const std::string name = run.run_name.str();
            samples_[name].push_back(run.GetAdjustedRealTime() * nanoseconds_per(run.time_unit));
            auto& counters = counters_[name];
            // A later repetition overwrites the counter, so the last value stands.
            for (const auto& [counter, value] : run.counters) counters[counter] = value;
        }
    }

    Timings timings() const {
        Timings result;
        // Copied by value, so sorting leaves the stored samples in the order they came. An even
        // count takes the mean of the middle two: 10, 20, 30, 50 gives 25.
        for (auto [name, samples] : samples_) {
            std::sort(samples.begin(), samples.end());
            const std::size_t middle = samples.size() / 2;
            result.median_ns[name] = samples.size() % 2 == 1
                                         ? samples[middle]
                                         : (samples[middle - 1] + samples[middle]) / 2.0;
        }
        result.counters = counters_;
        return result;
    }

  private:
    // Benchmarks may report in different units; in nanoseconds their ratios make sense, so 2.5
    // microseconds becomes 2500.
    static double nanoseconds_per(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond:
                return 1e9;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kMicrosecond:
                return 1e3;
            case benchmark::kNanosecond:
                break;
        }
        return 1.0;
    }

    std::map<std::string, std::vector<double>> samples_;
    std::map<std::string, std::map<std::string, double>> counters_;
};

// Compares only the part before '=', so a caller's --benchmark_repetitions=20 keeps the default of
// 5 from being added.
bool flag_given(int argc, char** argv, const char* flag) {
    const char* name_end = std::strchr(flag, '=');
    const std::size_t length = name_end != nullptr ? name_end - flag : std::strlen(flag);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, length) == 0) return true;
    }
    return false;
}

const char* verdict(Goal goal, double value, double target) {
    // Tested before the goal, so a missing timing (NaN) or a division by zero shows as not
    // measured, even for a figure without a target.
    if (!std::isfinite(value)) return "not measured";
    switch (goal) {
        case Goal::at_most:
            return value <= target ? "met" : "MISSED";
        case Goal::at_least:
            return value >= target ? "met" : "MISSED";
        case Goal::reported:
            break;
    }
    return "";
}

std::string target_text(Goal goal, double target) {
    char text[32] = "";
    if (goal == Goal::at_most) std::snprintf(text, sizeof text, "<= %g", target);
    if (goal == Goal::at_least) std::snprintf(text, sizeof text, ">= %g", target);
    return text;
}

bool missed(Goal goal, double value, double target) {
    // Anything but "met" counts against a figure with a target, including one not measured, so a
    // benchmark that didn't run can't pass unnoticed.
    return std::strcmp(verdict(goal, value, target), "met") != 0 && goal != Goal::reported;
}

std::size_t label_width(const std::vector<std::string>& labels) {
    // Six is the length of the heading "figure".
    std::size_t width = 6;
    for (const std::string& label : labels) width = std::max(width, label.size());
    return width;
}

}  // namespace

Timings run_benchmarks(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    for (const char* flag : kDefaultFlags) {
        if (!flag_given(argc, argv, flag)) arguments.push_back(const_cast<char*>(flag));
    }
    int count = static_cast<int>(arguments.size());
    // Ends the list with a null, as argv does; count leaves it out. Initialize takes the flags it
    // knows out of this copy, and the caller's argv keeps its entries.
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.timings();
}

int print_ratio_table(const std::string& title, const std::vector<Figure>& figures,
                      const Timings& timings) {
    std::vector<std::string> labels;
    for (const Figure& figure : figures) labels.push_back(figure.label);
    const int width = static_cast<int>(label_width(labels));
    std::printf("\n%s\n", title.c_str());
    std::printf("%-*s %12s %12s %9s %8s  %s\n", width, "figure (a / b)", "a (ns)", "b (ns)",
                "a / b", "target", "verdict");
    int misses = 0;
    for (const Figure& figure : figures) {
        const auto numerator = timings.median_ns.find(figure.numerator);
        const auto denominator = timings.median_ns.find(figure.denominator);
        const bool measured =
            numerator != timings.median_ns.end() && denominator != timings.median_ns.end();
        // NaN for both carries through the division, so the row is still printed, with "not
        // measured" as its verdict.
        const double top = measured ? numerator->second : NAN;
        const double bottom = measured ? denominator->second : NAN;
        const double ratio = top / bottom;
        std::printf("%-*s %12.1f %12.1f %9.2f %8s  %s\n", width, figure.label.c_str(), top, bottom,
                    ratio, target_text(figure.goal, figure.target).c_str(),
                    verdict(figure.goal, ratio, figure.target));
        // Both limits are inclusive: with at_most 1.5, a ratio of 1.5 is met and 1.62 is a miss.
        if (missed(figure.goal, ratio, figure.target)) ++misses;
    }
    return misses;
}

int print_count_table(const std::string& title, const std::vector<CountFigure>& figures) {
    std::vector<std::string> labels;
    for (const CountFigure& figure : figures) labels.push_back(figure.label);
    const int width = static_cast<int>(label_width(labels));
    std::printf("\n%s\n", title.c_str());
    std::printf("%-*s %14s %8s  %s\n", width, "figure", "value", "target", "verdict");
    int misses = 0;
    for (const CountFigure& figure : figures) {
        // The value is used as it stands, with no timing looked up, and %g keeps both large counts
        // and small fractions readable.
        std::printf("%-*s %14.6g %8s  %s\n", width, figure.label.c_str(), figure.value,
                    target_text(figure.goal, figure.target).c_str(),
                    verdict(figure.goal, figure.value, figure.target));
        if (missed(figure.goal, figure.value, figure.target)) ++misses;
    }
    return misses;
}

}  // namespace bench
