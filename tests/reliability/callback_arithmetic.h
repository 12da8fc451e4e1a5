// Each value callback's arithmetic stated again, independently of the
// modules' code, from what each gauge is to show: the operations, their
// order and their constants, in 64-bit floating point. The special values
// test sets every callback against its statement, bit for bit.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/bare/bare_host.h"

namespace reliability {

// How a callback's module state is set: not at all, by the selector's click
// areas (state n: the n-th area clicked), or by one click area that toggles
// (state 1: clicked once).
enum class StateDriver { none, selector, toggle };

struct CallbackStatement {
    const char* deliverable;
    std::uint32_t bitmap_id;  // the element whose callback it is
    const char* name;
    StateDriver driver;
    int states;
    // The host variables the callback looks up in a state.
    std::function<std::vector<std::uint32_t>(int state)> tokens;
    // The reading for the element's own variable v, the host variables and the state.
    std::function<double(double v, const bare_host::TokenValues& tokens, int state)> reading;
};

const std::vector<CallbackStatement>& callback_statements();

}  // namespace reliability
