/*
 * Drives a panel tick by tick from the scenario player and an optional feed. Both sources pass
 * through apply, which checks each setting and drops those for variables the other side holds. The
 * page's settings go through set, under the same checks. The tick count lives in ticks_ and is
 * copied to the host's variable, which has to be rewritten after a reset.
 */
#include "tools/run/panel_run.h"

#include <utility>
#include <vector>

#include "host/variables/variable_store.h"
#include "tools/run/variable_rules.h"

namespace run {

PanelRun::PanelRun(host::Panel& panel) : panel_(panel) {
    host::variables().set(kTicksToken, 0.0);
}

void PanelRun::attach_feed(TickSource& feed, std::string name, std::set<std::uint32_t> held) {
    feed_ = &feed;
    feed_name_ = std::move(name);
    feed_holds_ = std::move(held);
}

void PanelRun::detach_feed() {
    feed_ = nullptr;
    feed_name_.clear();
    feed_holds_.clear();
}

std::optional<std::string> PanelRun::holder_of(std::uint32_t token) const {
    if (feed_ != nullptr && feed_holds_.contains(token)) return feed_name_;
    return std::nullopt;
}

std::optional<std::string> PanelRun::set(std::uint32_t token, double value) {
    std::string problem;
    // Checked before the holder, so the name lookup below is only reached with a token that
    // passed.
    if (!setting_allowed(token, value, problem)) return problem;
    if (const auto holder = holder_of(token)) {
        return std::string(host::find_variable(token)->name) + " comes from " + *holder +
               " while its feed runs";
    }
    host::variables().set(token, value);
    return std::nullopt;
}

// Resetting the store touches every variable, so the feed's values are saved first and put back,
// and the tick count is restored from ticks_.
void PanelRun::reset() {
    std::vector<Setting> kept;
    for (const std::uint32_t token : feed_holds_) {
        kept.push_back(Setting{.token = token, .value = host::variables().value(token)});
    }
    host::variables().reset();
    for (const Setting& setting : kept) host::variables().set(setting.token, setting.value);
    host::variables().set(kTicksToken, static_cast<double>(ticks_));
}

void PanelRun::apply(const TickInput& due, bool from_feed) {
    for (const Setting& setting : due.settings) {
        std::string problem;
        if (!setting_allowed(setting.token, setting.value, problem)) {
            ++refused_settings_;
            continue;
        }
        const bool held = feed_ != nullptr && feed_holds_.contains(setting.token);
        // The feed may set only what it holds, and the scenario only what the feed does not; a
        // setting on the wrong side is skipped without being counted as refused.
        if (held != from_feed) continue;
        host::variables().set(setting.token, setting.value);
    }
    // Clicks follow the settings, so a click meets the values of its own tick.
    for (const FaceClick& click : due.clicks) panel_.click_face(click.gauge, click.x, click.y);
}

void PanelRun::start_at_first_values() {
    // Advancing by 0 seconds gives the values at the current time without moving on; the player
    // offers them only if it is already playing.
    apply(player_.advance(0.0), false);
    if (feed_ != nullptr) apply(feed_->advance(0.0), true);
    panel_.settle();
}

void PanelRun::tick() {
    ++ticks_;
    apply(player_.advance(kTickSeconds), false);
    if (feed_ != nullptr) apply(feed_->advance(kTickSeconds), true);
    // Written after both sources and before the gauges update, so they read this tick's count.
    host::variables().set(kTicksToken, static_cast<double>(ticks_));
    panel_.tick();
}

}  // namespace run
