// The simulation thread: the one thread that touches the modules, the host
// and the software DirectSound. It ticks the panel 18 times a second (a
// scenario's settings and clicks first, then one update of every gauge),
// draws each frame with the host's frame drawer, which redraws only what
// changed and says where, and publishes the frame with the tiles it touched;
// then draws each view screens asked for (view_drawing.h) and publishes it
// likewise. Between ticks it carries out the page's commands as they arrive
// and mixes the panel's sounds at wall-clock pace, whether or not a page
// listens.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/panels/panel.h"
#include "tools/feed/flight_feed.h"
#include "tools/live/exchange.h"
#include "tools/live/frame_publishing.h"
#include "tools/live/live_stats.h"
#include "tools/live/view_drawing.h"
#include "tools/live/wire_format.h"
#include "tools/run/example_scenarios.h"
#include "tools/run/panel_facts.h"
#include "tools/run/panel_run.h"
#include "tools/run/scenario.h"

namespace live {

// The mix as the audio socket sends it: 20 ms chunks.
inline constexpr SoundFormat kSoundFormat{.rate = 44100, .channels = 2, .chunk_frames = 44100 / 50};

struct SimulationOptions {
    bool night = false;
    std::optional<run::Scenario> scenario;  // loaded, and played when play is set
    bool play = false;
    bool loop = false;
    // A flight feed, live or replayed, holding the variables its mapping
    // names; the lighting follows its panel lights when it maps them. It
    // must outlive the simulation's thread.
    feed::FlightFeed* feed = nullptr;
};

class Simulation {
  public:
    // Starts the panel (install, initialize, settle), on the calling thread,
    // before any other thread can see it.
    Simulation(std::unique_ptr<host::Panel> panel, Exchange& exchange, LiveStats& stats,
               const run::ExampleScenarios& examples);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    const run::PanelFacts& facts() const { return facts_; }
    // The JSON description of the panel served as /panel.json.
    const std::string& description() const { return description_; }
    // What the host noticed while opening and starting the panel.
    const std::vector<std::string>& warnings() const { return panel_->warnings(); }

    // Publishes the first frame and starts the thread; from then on only it
    // touches the panel.
    void start(SimulationOptions options);
    void stop();  // joins the thread

  private:
    void run();
    void tick();
    void handle(const Inbound& inbound);
    void mix_due_sound(std::chrono::steady_clock::time_point now);
    void draw_and_publish();
    void publish_values();
    void publish_state();
    void follow_feed();
    // What a command did, or nothing with the reason it was refused.
    std::optional<Answer> carry_out(const Command& command, std::string& refusal);
    void reply(ClientId client, std::string text);

    std::unique_ptr<host::Panel> panel_;
    Exchange& exchange_;
    LiveStats& stats_;
    run::PanelFacts facts_;
    std::string description_;
    run::PanelRun run_;

    FramePublisher panel_frames_;
    std::unique_ptr<ViewDrawings> views_;
    host::Lighting lighting_ = host::Lighting::day;
    feed::FlightFeed* feed_ = nullptr;
    std::vector<std::uint32_t> feed_holds_;  // the tokens its mapping names
    std::optional<bool> feed_night_;         // the panel lights last followed
    std::optional<FeedState> feed_state_;    // as last published
    std::uint64_t feed_state_tick_ = 0;
    std::vector<run::Setting> last_values_;
    std::string last_state_;

    std::chrono::steady_clock::time_point sound_start_;
    std::uint64_t sound_frames_mixed_ = 0;

    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace live
