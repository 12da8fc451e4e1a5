// The checks gaugeview's options put on their values, each with its own
// message and no description of its own in the help (an option's help line
// names its value by the type name the option gives, "SCALE", "PORT"):
//
//     gaugeview: render: --scale: 'nan' is not a finite number above zero
//     gaugeview: serve: --port: '70000' is not a whole number from 0 to 65535
//     gaugeview: render: --record: an empty name names no file
#pragma once

#include <CLI/CLI.hpp>

namespace gaugeview {

// A finite number above zero.
CLI::Validator positive_number();

// A whole number from `lowest` to `highest`.
CLI::Validator whole_number_from(long lowest, long highest);

// The name of a file to write: not empty ("-" is standard output).
CLI::Validator output_name();

}  // namespace gaugeview
