// A QR code drawn in a terminal with Unicode half blocks, two rows of
// modules to a line, dark on a light background set by ANSI colours
// (whatever the terminal's own), with a quiet zone around it; made with
// libqrencode. For the address a phone or tablet opens by its camera.
#pragma once

#include <string>
#include <string_view>

namespace live {

// The lines of the code, each ending in a newline; empty when the text is
// too long for a QR code.
std::string terminal_qr(std::string_view text);

}  // namespace live
