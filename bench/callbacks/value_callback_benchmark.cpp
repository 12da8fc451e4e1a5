// How much a value callback costs the host: every value callback of every
// module, called as the host calls it (its element's variable refreshed,
// then the callback through the element's record), against an empty
// callback in a module of its own reached the same way. The modules are
// driven through the bare host, so lookups cost what a lookup into an
// array costs and the figure is the module's own. A callback that must look
// up standalone variables at every call is also set against an empty
// callback making the same number of lookups, which leaves its arithmetic.
#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/ratio_table.h"
#include "host/bare/bare_host.h"
#include "tests/support/deliverables.h"

namespace {

// The calls one iteration makes: a sweep of the argument's range, slow
// enough that each limit's branch is predicted as it would be for a needle.
constexpr int kCallsPerSweep = 256;
using Sweep = std::array<double, kCallsPerSweep>;

constexpr double kTarget = 1.5;

// The baselines by the number of lookups they make.
const std::string kBaselineNames[] = {"callback/empty", "callback/empty+1 lookup",
                                      "callback/empty+2 lookups"};
const char* const kBaselineSymbols[] = {"EmptyNeedle", "OneLookupNeedle", "TwoLookupNeedle"};
constexpr std::uint64_t kBaselineCount = 3;

Sweep sweep(double low, double high) {
    Sweep values{};
    for (int i = 0; i < kCallsPerSweep; ++i) {
        values[i] = low + (high - low) * i / (kCallsPerSweep - 1);
    }
    return values;
}

void time_callback(benchmark::State& state, bare_host::ValueSlot slot, Sweep values) {
    for (auto _ : state) {
        for (double value : values) {
            slot.variable->value = value;
            double shown = slot.callback(slot.variable);
            benchmark::DoNotOptimize(shown);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCallsPerSweep);
}

std::string benchmark_name(const std::string& deliverable, const std::string& callback) {
    return "callback/" + deliverable + "/" + callback;
}

bare_host::ValueSlot needle_slot(ELEMENT_NEEDLE* needle) {
    return bare_host::ValueSlot{.element = &needle->header,
                                .slot = "needle",
                                .callback = needle->callback,
                                .variable = &needle->source_var};
}

// How many lookups one call of the callback makes.
std::uint64_t lookups_of(const bare_host::ValueSlot& slot) {
    const std::uint64_t before = bare_host::service_counts().lookup_var;
    bare_host::call(slot, 0.0);
    return bare_host::service_counts().lookup_var - before;
}

// The row of the element's callback in the deliverable's rows, or null.
const gauge_rows::CallbackRow* row_of(const gauge_tests::Deliverable& deliverable,
                                      std::uint32_t bitmap_id) {
    for (const gauge_rows::CallbackRow& row : deliverable.rows().callbacks) {
        if (row.bitmap_id == bitmap_id) return &row;
    }
    return nullptr;
}

// The host variables the callbacks look up, at values that take their usual path.
void set_looked_up_values() {
    for (const gauge_tests::Deliverable& deliverable : gauge_tests::built_deliverables()) {
        for (const gauge_rows::TokenValue& entry : deliverable.rows().looked_up_values) {
            bare_host::token_values()[entry.token] = entry.value;
        }
    }
}

// Registers the baselines; false when their module cannot be used.
bool register_baselines(void* module) {
    auto* imports = static_cast<IMPORT_TABLE*>(dlsym(module, "ImportTable"));
    if (imports == nullptr) return false;
    imports->services.pointer = bare_host::services();
    for (std::uint64_t i = 0; i < kBaselineCount; ++i) {
        auto* needle = static_cast<ELEMENT_NEEDLE*>(dlsym(module, kBaselineSymbols[i]));
        if (needle == nullptr) return false;
        benchmark::RegisterBenchmark(kBaselineNames[i].c_str(), time_callback, needle_slot(needle),
                                     sweep(0.0, 1.0));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    set_looked_up_values();

    void* baseline_module = dlopen(EMPTY_CALLBACK_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (baseline_module == nullptr || !register_baselines(baseline_module)) {
        std::fprintf(stderr, "value_callback_benchmark: %s: not the baseline module\n",
                     EMPTY_CALLBACK_MODULE);
        return 1;
    }

    std::vector<std::unique_ptr<bare_host::Module>> modules;
    std::vector<bench::Figure> figures;
    std::vector<bench::Figure> arithmetic;
    for (const gauge_tests::Deliverable& deliverable : gauge_tests::built_deliverables()) {
        std::string error;
        auto module = bare_host::Module::load(gauge_tests::module_path(deliverable.name), &error);
        if (module == nullptr) {
            std::fprintf(stderr, "value_callback_benchmark: %s\n", error.c_str());
            return 1;
        }
        for (const bare_host::ValueSlot& slot : bare_host::value_slots(module->face())) {
            // Every callback has its row (the special values test holds the
            // rows to that); one without is timed over 0 to 1 under its slot.
            const gauge_rows::CallbackRow* row = row_of(deliverable, slot.element->bitmap_id);
            const std::string callback =
                row != nullptr
                    ? row->name
                    : std::string(slot.slot) + " " + std::to_string(slot.element->bitmap_id);
            const std::string name = benchmark_name(deliverable.name, callback);
            benchmark::RegisterBenchmark(
                name.c_str(), time_callback, slot,
                row != nullptr ? sweep(row->low, row->high) : sweep(0.0, 1.0));
            const std::string label = std::string(deliverable.name) + " " + callback;
            figures.push_back({.label = label + " / empty",
                               .numerator = name,
                               .denominator = kBaselineNames[0],
                               .goal = bench::Goal::at_most,
                               .target = kTarget});
            if (const std::uint64_t lookups = lookups_of(slot);
                lookups > 0 && lookups < kBaselineCount) {
                arithmetic.push_back(
                    {.label = label + " / " +
                              kBaselineNames[lookups].substr(std::string("callback/").size()),
                     .numerator = name,
                     .denominator = kBaselineNames[lookups],
                     .goal = bench::Goal::reported});
            }
        }
        modules.push_back(std::move(module));
    }

    const bench::Timings timings = bench::run_benchmarks(argc, argv);
    bench::print_ratio_table(
        "Value callbacks: time per call against an empty callback reached the same way", figures,
        timings);
    bench::print_ratio_table(
        "Value callbacks that look up standalone variables: against an empty callback making "
        "the same lookups",
        arithmetic, timings);
    modules.clear();
    dlclose(baseline_module);
    return 0;
}
