// A panel running: ticked 18 times a second as the live panel and a film
// tick it, with the sources of its settings and clicks. Each tick asks the
// scenario player, then the feed if one is attached, for what falls due,
// applies it, counts the tick in the host's variable and updates every gauge,
// so needles move by their speed limits.
//
// Who holds a variable: while a feed is attached, every variable it names
// belongs to it, and neither the scenario nor the page's commands may set
// it; any other variable takes the newest setting from the scenario playing
// or the page. Every setting, from any source, is checked again as it is
// applied (a writable variable, a finite value within its range); one that
// fails is dropped and counted.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "host/panels/panel.h"
#include "tools/run/scenario.h"
#include "tools/run/tick_input.h"

namespace run {

// The host updates its gauges this many times a second.
inline constexpr int kTicksPerSecond = 18;
inline constexpr double kTickSeconds = 1.0 / kTicksPerSecond;
// The variable that counts the host's updates.
inline constexpr std::uint32_t kTicksToken = 1;

class PanelRun {
  public:
    // Runs a started panel; its tick count starts at 0.
    explicit PanelRun(host::Panel& panel);
    PanelRun(const PanelRun&) = delete;
    PanelRun& operator=(const PanelRun&) = delete;

    host::Panel& panel() { return panel_; }
    ScenarioPlayer& player() { return player_; }
    const ScenarioPlayer& player() const { return player_; }

    // From now on `feed` is asked at every tick after the scenario, and
    // holds the variables `held` names until detached. `name` says who it
    // is in a refusal ("FlightGear"). The feed must outlive its attachment.
    void attach_feed(TickSource& feed, std::string name, std::set<std::uint32_t> held);
    void detach_feed();
    // The name of the feed holding the variable, or nothing when the
    // scenario and the page may set it.
    std::optional<std::string> holder_of(std::uint32_t token) const;

    // A setting from the page, applied at once: the reason it is refused,
    // or nothing when it was made.
    std::optional<std::string> set(std::uint32_t token, double value);
    // Every variable the feed does not hold back to its cruise value.
    void reset();

    // Before the first tick: what each source has at its start (a
    // scenario's first values, a feed's first packet) applied, and the
    // needles let settle there.
    void start_at_first_values();
    // Moves the panel on by one tick.
    void tick();
    std::uint64_t ticks() const { return ticks_; }
    // Settings a source offered that the checks refused.
    std::uint64_t refused_settings() const { return refused_settings_; }

  private:
    void apply(const TickInput& due, bool from_feed);

    host::Panel& panel_;
    ScenarioPlayer player_;
    TickSource* feed_ = nullptr;
    std::string feed_name_;
    std::set<std::uint32_t> feed_holds_;
    std::uint64_t ticks_ = 0;
    std::uint64_t refused_settings_ = 0;
};

}  // namespace run
