// The figures a benchmark program prints: ratios of two benchmarks measured
// in the same run, each against its target, so that a figure holds on a
// noisy machine where a time alone would not.
//
//     int main(int argc, char** argv) {
//         const bench::Timings timings = bench::run_benchmarks(argc, argv);
//         bench::print_ratio_table("Value callbacks", figures, timings);
//     }
#pragma once

#include <map>
#include <string>
#include <vector>

namespace bench {

enum class Goal {
    at_most,   // the ratio must not exceed the target
    at_least,  // the ratio must reach the target
    reported,  // no target: the figure is only reported
};

// numerator / denominator, both benchmarks by their names as registered.
struct Figure {
    std::string label;
    std::string numerator;
    std::string denominator;
    Goal goal = Goal::reported;
    double target = 0.0;
};

// A figure that is a count rather than a ratio (allocations, calls).
struct CountFigure {
    std::string label;
    double value = 0.0;
    Goal goal = Goal::reported;
    double target = 0.0;
};

// The median real time per iteration (nanoseconds) of every benchmark run,
// by name, and the counters of its last run.
struct Timings {
    std::map<std::string, double> median_ns;
    std::map<std::string, std::map<std::string, double>> counters;
};

// Runs the registered benchmarks and collects their timings. Unless the
// command line says otherwise, each runs in five repetitions interleaved at
// random with the others', so a baseline and what is measured against it
// meet the same disturbances. Only the machine's description is printed;
// --benchmark_out=FILE keeps every run.
Timings run_benchmarks(int argc, char** argv);

// Prints the table; returns the number of figures that miss their target.
int print_ratio_table(const std::string& title, const std::vector<Figure>& figures,
                      const Timings& timings);
int print_count_table(const std::string& title, const std::vector<CountFigure>& figures);

}  // namespace bench
