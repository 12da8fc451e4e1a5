// The twin panel as a scene, and what flying does to it frame by frame:
// cruise (the engines' speed, manifold pressure, oil pressure and
// temperatures wandering by a fraction of a percent every tick, the fuel
// slowly draining, the heading steady) and a turn (cruise with the heading
// turning at 3 degrees a second, the bearings turning the other way). Used by
// the frame tests and by the drawing benchmark (native only: the panel is
// read with the panel library).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/drawing/frame_sequences.h"

namespace frame_tests {

// The first window of a panel configuration, every gauge started at its place.
Scene panel_scene(const std::string& config_path);
// examples/twin_panel/panel.cfg.
std::string twin_panel_config();
// The folder of this build's modules, where a panel's deliverable names are
// looked up.
std::string module_folder();

// The variables cruise and a turn move, and where they stood when the
// flight began.
class Flight {
  public:
    // Takes the variables' values as they stand as the steady cruise.
    Flight();
    // Sets the variables for tick n of cruise; of a turn, the heading and
    // the bearings turned too.
    void cruise(int tick) const;
    void turn(int tick) const;

  private:
    struct Wander {
        std::uint32_t token;
        double steady;
        double phase;
    };
    std::vector<Wander> wanders_;
    std::vector<Wander> tanks_;
    double heading_ = 0.0;
    std::vector<Wander> bearings_;
};

// The twin panel's sequence: cruise, a turn, every click area clicked,
// night and back, a gauge moved over two others and back, another scale.
std::vector<Step> twin_panel_steps(const Scene& scene);

}  // namespace frame_tests
