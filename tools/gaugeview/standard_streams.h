// gaugeview's standard streams: none of them closed while it runs, and
// standard output checked at the end, so that a run whose words or bytes
// never reached standard output does not end as if they had.
#pragma once

namespace gaugeview {

// Puts something in the place of a standard stream that is closed (the
// null device, open for reading only), so that no file the program opens
// later takes its number and no write meant for it lands in that file. A
// write to a standard output taken so fails, as it would have.
void hold_closed_standard_streams();

// Flushes standard output and returns the status to exit with: `status`
// when everything written there arrived, and otherwise 1, once it is said on
// standard error ("gaugeview: standard output: cannot be written: no space
// left on the device") — unless the run had already failed and said so.
int finish_standard_output(int status);

}  // namespace gaugeview
