// Writes the modules' two WAVE images:
//   synthesise_sounds <outdir>
// <outdir>/WAVE1.wav, the click (both sound modules), and <outdir>/WAVE2.wav,
// the cabin sound loop (the cabin sound switch).
#include <cstdio>
#include <string>

#include "art/sounds/cabin_drone.h"
#include "art/sounds/click.h"
#include "art/sounds/wave_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <outdir>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const bool click = sounds::write_file(
        dir + "/WAVE1.wav", sounds::wave_file(sounds::kClickFormat, sounds::click_samples()));
    const bool cabin = sounds::write_file(
        dir + "/WAVE2.wav", sounds::wave_file(sounds::kCabinFormat, sounds::cabin_drone_samples()));
    return click && cabin ? 0 : 1;
}
