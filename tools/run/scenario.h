// Scenarios: timed settings of variables and timed clicks, in a small text
// format, played on the simulation thread with play, pause and loop.
//
//     # Engine start: the left engine first.
//     t=0    engine1_rpm=0 engine1_tachometer=0
//     t=4    engine1_rpm=1000 engine1_tachometer=2666.7
//     t=6    click cabin_sound 14,23
//     t=20
//
// A line is `t=SECONDS` followed by settings `NAME=VALUE` (a catalogue name
// or a token) and clicks `click MODULE X,Y` (a gauge of the panel by its
// module name, and a pixel of its face); `#` starts a comment. Variable
// names compare without regard to case, and a UTF-8 byte-order mark at the
// start of the text is left out, as in a panel file. Times go
// forward from line to line. Between two settings of a variable its value
// moves in a straight line; before its first setting it holds the first
// value, after its last the last. Two settings at the same time make a step.
// A click happens once as playing passes its time. The scenario lasts until
// its last line's time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/input/input_kind.h"
#include "tools/run/panel_facts.h"
#include "tools/run/tick_input.h"

namespace run {

// A scenario's text, from a file or a control message, is at most this long.
inline constexpr std::size_t kMaxScenarioBytes = host::kScenarioFile.max_bytes;

struct Keyframe {
    double time;
    double value;
};

struct Track {
    std::uint32_t token;
    std::vector<Keyframe> keyframes;  // in time order, at least one

    double value_at(double time) const;
};

struct ScenarioClick {
    double time;
    FaceClick click;
};

struct Scenario {
    std::string name;
    double length = 0.0;
    std::vector<Track> tracks;
    std::vector<ScenarioClick> clicks;  // in time order
};

// Throws host::Error naming the scenario and the line: "cruise: line 4:
// unknown variable 'engine9_rpm'". Every setting must be a writable
// catalogue variable within its range, every click a gauge of the panel and
// a pixel of its face.
Scenario parse_scenario(std::string_view text, const std::string& name, const PanelFacts& panel);

enum class PlayState { empty, stopped, playing, paused, ended };
const char* play_state_name(PlayState state);

class ScenarioPlayer : public TickSource {
  public:
    void load(Scenario scenario);  // stopped at its start
    void play();                   // from the start when stopped or ended
    void pause();
    void stop();  // back to the start, not playing
    void set_loop(bool loop) { loop_ = loop; }

    // Moves the time on by `seconds` while playing; what to apply now: every
    // track's value at the new time, and the clicks passed.
    TickInput advance(double seconds) override;

    PlayState state() const { return state_; }
    bool loop() const { return loop_; }
    double time() const { return time_; }
    const Scenario& scenario() const { return scenario_; }

  private:
    void clicks_between(double from, double to, bool include_end, TickInput& due) const;

    Scenario scenario_;
    PlayState state_ = PlayState::empty;
    bool loop_ = false;
    double time_ = 0.0;
};

}  // namespace run
