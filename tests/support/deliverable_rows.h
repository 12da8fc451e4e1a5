// A deliverable's rows of the tables that tests and benchmarks share, kept
// in the deliverable's own folder (<deliverable>_rows.cpp) and gathered by
// the build: what the frame test expects of its header and routines, what
// each of its value callbacks reads and the range the benchmark sweeps it
// over, and, for a gauge that plays sounds, the clicks that drive them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace gauge_rows {

// What the frame's routines do for the module: its gauge header, and the
// standalone variables it binds at install and at initialize, in order.
struct FrameRow {
    const char* gauge_name;
    std::uint32_t default_size_mm;
    bool mouse_list;
    std::vector<std::uint32_t> bound_at_install;
    std::vector<std::uint32_t> bound_at_initialize;
};

// How a callback's module state is set: not at all, by the selector's click
// areas (state n: the n-th area clicked), or by one click area that toggles
// (state 1: clicked once).
enum class StateDriver { none, selector, toggle };

// The host's variables by token, as the callbacks look them up.
using HostValues = std::span<const double>;

using TokensOfState = std::vector<std::uint32_t> (*)(int state);
using Reading = double (*)(double v, HostValues host, int state);

inline std::vector<std::uint32_t> no_tokens(int) {
    return {};
}

// One value callback, its arithmetic stated again independently of the
// module's code: the operations, their order and their constants, in 64-bit
// floating point, as the gauge is to show them.
struct CallbackRow {
    std::uint32_t bitmap_id;  // the element whose callback it is
    const char* name;
    // The range the benchmark sweeps the element's own variable over: from
    // below its lower limit to above its upper one, so that every branch is
    // taken.
    double low;
    double high;
    StateDriver driver = StateDriver::none;
    int states = 1;
    // The host variables the callback looks up in a state.
    TokensOfState tokens = no_tokens;
    // The reading for the element's own variable v, the host's variables and
    // the state.
    Reading reading = nullptr;
};

// A host variable and a value of it that takes the callback's usual path.
struct TokenValue {
    std::uint32_t token;
    double value;
};

// One click of the fault sweep's run through a sound-playing gauge: on the
// n-th click area (counted from 0), with every sound buffer lost first or not.
struct SoundClick {
    const char* name;
    int area;
    bool buffers_lost = false;
};

struct DeliverableRows {
    FrameRow frame;
    std::vector<CallbackRow> callbacks;
    // Values of the host variables the callbacks look up for themselves.
    std::vector<TokenValue> looked_up_values;
    // A gauge that plays sounds: the clicks that drive them, in order.
    std::vector<SoundClick> sound_clicks;
};

}  // namespace gauge_rows
