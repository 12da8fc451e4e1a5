// What the cabin sound switch's install costs: it makes one DirectSound
// buffer for each of its two sounds and copies the samples in, close on a
// megabyte, so its figure is set against a copy of those same bytes. The
// install is timed as the panel host makes it (bitmaps, sound context,
// mouse list), as the bare host makes it (the module's own work and the
// platform's), and as the host makes it without a sound device; and the
// native DirectSound's part alone, making the two empty buffers. The kill
// after each install, and emptying the logs the host and the platform keep
// of every call, are left out of the timing: each install is timed alone
// with the steady clock, as the copy is, rather than by pausing the
// benchmark's timer, whose every pause and resume asks the system for the
// process's processor time and would add its own microseconds (and a
// system call's disturbance of the caches) to each install.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/ratio_table.h"
#include "host/bare/bare_host.h"
#include "host/gauge/gauge.h"
#include "host/gauge/service_log.h"
#include "host/host_error.h"
#include "platform/call_log.h"
#include "platform/faults.h"
#include "sound/sound_buffer.h"
#include "sound/wave_resource.h"
#include "tests/support/deliverables.h"

namespace {

constexpr double kTarget = 1.5;
const char* const kSounds[] = {"Wave2", "Wave1"};

struct Samples {
    const WAVEFORMATEX* format;
    const BYTE* data;
    DWORD size;
};

// The sample bytes the install loads, read where the module's resources hold them.
std::vector<Samples> samples_of(ModuleHandle resources) {
    std::vector<Samples> samples;
    for (const char* name : kSounds) {
        const WAVEFORMATEX* format = nullptr;
        const BYTE* data = nullptr;
        DWORD size = 0;
        if (find_wave_resource(static_cast<HMODULE>(resources), name, &format, &data, &size) &&
            data != nullptr) {
            samples.push_back({format, data, size});
        }
    }
    return samples;
}

void forget_calls() {
    platform::clear_call_log();
    host::service_log().clear();
}

// Runs `work` and records its time as the iteration's.
template <typename Work>
void time_iteration(benchmark::State& state, Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
}

void host_install(benchmark::State& state, bool with_device) {
    auto gauge = host::Gauge::open(gauge_tests::module_path("cabin_sound"));
    for (auto _ : state) {
        if (!with_device) platform::inject_fault(platform::Fault::DirectSoundCreate);
        time_iteration(state, [&] { gauge->install(); });
        gauge->kill();
        platform::clear_faults();
        forget_calls();
    }
}

void bare_install(benchmark::State& state) {
    std::string error;
    auto module = bare_host::Module::load(gauge_tests::module_path("cabin_sound"), &error);
    if (module == nullptr) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        time_iteration(state, [&] { module->header().install_routine(module->resources()); });
        module->header().kill_routine();
        forget_calls();
    }
}

// The platform's part: the native DirectSound making the two buffers, empty.
void make_buffers(benchmark::State& state) {
    auto gauge = host::Gauge::open(gauge_tests::module_path("cabin_sound"));
    const std::vector<Samples> samples = samples_of(gauge->module().resources());
    IDirectSound* device = nullptr;
    if (FAILED(DirectSoundCreate(nullptr, &device, nullptr))) {
        state.SkipWithError("no sound device");
        return;
    }
    std::vector<IDirectSoundBuffer*> buffers(samples.size(), nullptr);
    for (auto _ : state) {
        time_iteration(state, [&] {
            for (std::size_t i = 0; i < samples.size(); ++i) {
                DSBUFFERDESC1 description = {
                    .dwSize = sizeof(DSBUFFERDESC1),
                    .dwFlags = kSoundBufferFlags,
                    .dwBufferBytes = samples[i].size,
                    .dwReserved = 0,
                    .lpwfxFormat = const_cast<WAVEFORMATEX*>(samples[i].format),
                };
                device->CreateSoundBuffer(reinterpret_cast<LPCDSBUFFERDESC>(&description),
                                          &buffers[i], nullptr);
            }
        });
        for (IDirectSoundBuffer*& buffer : buffers) {
            if (buffer != nullptr) buffer->Release();
            buffer = nullptr;
        }
        forget_calls();
    }
    device->Release();
}

// The baseline: the sample bytes copied into memory already there.
void copy_samples(benchmark::State& state) {
    auto gauge = host::Gauge::open(gauge_tests::module_path("cabin_sound"));
    const std::vector<Samples> samples = samples_of(gauge->module().resources());
    std::vector<std::vector<BYTE>> copies;
    for (const Samples& sound : samples) copies.emplace_back(sound.size);
    for (auto _ : state) {
        for (std::size_t i = 0; i < samples.size(); ++i) {
            std::memcpy(copies[i].data(), samples[i].data, samples[i].size);
            benchmark::DoNotOptimize(copies[i].data());
        }
        benchmark::ClobberMemory();
    }
}

// A second baseline: fresh zero-filled memory for the samples, then the copy,
// which is the least any sound buffer can cost.
void copy_samples_to_fresh_memory(benchmark::State& state) {
    auto gauge = host::Gauge::open(gauge_tests::module_path("cabin_sound"));
    const std::vector<Samples> samples = samples_of(gauge->module().resources());
    for (auto _ : state) {
        for (const Samples& sound : samples) {
            std::vector<BYTE> copy(sound.size);
            std::memcpy(copy.data(), sound.data, sound.size);
            benchmark::DoNotOptimize(copy.data());
            benchmark::ClobberMemory();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("install/host", host_install, true)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("install/host, no sound device", host_install, false)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("install/bare host", bare_install)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("native DirectSound making the two buffers", make_buffers)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("memcpy of the samples", copy_samples)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("fresh memory and memcpy of the samples",
                                 copy_samples_to_fresh_memory)
        ->Unit(benchmark::kMicrosecond);

    const std::vector<bench::Figure> figures = {
        {.label = "cabin_sound install in the host / memcpy of the samples",
         .numerator = "install/host/manual_time",
         .denominator = "memcpy of the samples",
         .goal = bench::Goal::at_most,
         .target = kTarget},
        {.label = "cabin_sound install in the bare host / memcpy of the samples",
         .numerator = "install/bare host/manual_time",
         .denominator = "memcpy of the samples"},
        {.label = "cabin_sound install in the host / fresh memory and memcpy",
         .numerator = "install/host/manual_time",
         .denominator = "fresh memory and memcpy of the samples"},
        {.label = "cabin_sound install without a sound device / memcpy of the samples",
         .numerator = "install/host, no sound device/manual_time",
         .denominator = "memcpy of the samples"},
        {.label = "native DirectSound making the two buffers / memcpy of the samples",
         .numerator = "native DirectSound making the two buffers/manual_time",
         .denominator = "memcpy of the samples"},
    };
    try {
        const bench::Timings timings = bench::run_benchmarks(argc, argv);
        bench::print_ratio_table("The cabin sound switch's install", figures, timings);
    } catch (const host::Error& error) {
        std::fprintf(stderr, "cabin_install_benchmark: %s\n", error.what());
        return 1;
    }
    return 0;
}
