// What each value callback is fed in the benchmark: its name, the range its
// argument sweeps (from below its lower limit to above its upper one, so
// every branch is taken), and the host variables its standalone variables
// read.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct CallbackInput {
    const char* deliverable;
    std::uint32_t bitmap_id;  // the element's bitmap, which names it within its module
    const char* name;
    double low;
    double high;
};

// The callback of an element, or null when the table does not know it.
const CallbackInput* callback_input(const std::string& deliverable, std::uint32_t bitmap_id);

// Every callback the table knows, in table order.
const CallbackInput* callback_inputs_begin();
const CallbackInput* callback_inputs_end();

// Cruise values of the tokens the callbacks look up for themselves.
void set_standalone_token_values();

}  // namespace bench
