// A film of a running panel: pictures at the film's frame rate, the gauges
// updated at the host's own tick between them (so needles move at their
// speed limits), what the run's sources have due (a scenario's settings
// and clicks, a recorded flight's packets) applied at the ticks they fall
// in, and the sounds the gauges play mixed into the sound track in step
// with the pictures.
//
// The film's time is the run's alone, not the clock on the wall: the same
// scenario or recording makes the same film however fast the machine
// encodes it.
#pragma once

#include <cstdint>
#include <functional>

#include "host/drawing/placement.h"
#include "host/panels/panel.h"
#include "tools/film/webm_writer.h"
#include "tools/run/panel_run.h"

namespace film {

inline constexpr int kFramesPerSecond = 30;
inline constexpr int kSampleRate = 48000;

struct FilmHooks {
    // Each picture as the host drew it, before it is encoded.
    std::function<void(std::int64_t frame, const host::Canvas& picture)> picture;
    // How far the film has come, in seconds of film.
    std::function<void(double done, double total)> progress;
};

struct FilmFigures {
    std::int64_t frames = 0;
    double seconds = 0.0;           // of film
    double encoding_seconds = 0.0;  // on the wall, drawing and encoding
};

// The frames a film of `seconds` holds: one every 1/30 s from its start.
std::int64_t frames_of(double seconds);

// The lighting of each picture, asked before it is drawn.
using FilmLighting = std::function<host::Lighting()>;

// Plays the run of a started panel, its sources set (a scenario loaded and
// playing, a feed attached), from their start for `seconds` and writes the
// film; the panel's variables take the sources' first values before the
// first picture, and its needles rest there. Takes the sound clock in hand.
// Throws host::Error when the film cannot be written.
FilmFigures make_film(run::PanelRun& run, double seconds, const FilmLighting& lighting,
                      WebmWriter& writer, const FilmHooks& hooks = {});

}  // namespace film
