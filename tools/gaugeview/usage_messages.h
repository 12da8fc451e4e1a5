// What gaugeview says of a command line CLI11 could not parse, in its own
// words rather than the library's: each kind of parse error rewritten as
// one short line naming the option or argument.
//
//     --bogus                     unknown option --bogus
//     render a b -o x.png         unexpected argument 'b'
//     -o a.png -o b.png           --output is given 2 times (it takes one value)
//     --scale                     --scale needs a value
//     --night=maybe               --night takes no value
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace gaugeview {

std::string usage_message(const CLI::ParseError& error);

}  // namespace gaugeview
