// What a source hands the next tick of a running panel: settings of
// variables and clicks on gauges' faces. A scenario playing, a flight feed
// and a recording replayed are sources; each is asked once a tick, with the
// time the tick moves on by, and answers with what falls due.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace run {

struct Setting {
    std::uint32_t token;
    double value;
};

// A click on one gauge of the panel, at a pixel of its face.
struct FaceClick {
    std::size_t gauge;  // index among the panel's gauges
    int x;
    int y;
};

struct TickInput {
    std::vector<Setting> settings;
    std::vector<FaceClick> clicks;
};

class TickSource {
  public:
    virtual ~TickSource() = default;
    // Moves the source's time on by `seconds` (one tick) and returns what
    // is due now.
    virtual TickInput advance(double seconds) = 0;
};

}  // namespace run
