/*
 * Carries one tick from the scenario player into the host's variables and the panel's gauges.
 */
#include "panel_tick.h"

#include "host/variables/variable_store.h"

namespace live {

void tick_panel(host::Panel& panel, ScenarioPlayer& player, std::uint64_t tick) {
    const ScenarioPlayer::Step step = player.advance(kTickSeconds);
    for (const ScenarioPlayer::Setting& setting : step.settings) {
        host::variables().set(setting.token, setting.value);
    }
    // Clicks follow the settings, so their callbacks meet this tick's values.
    for (const ScenarioClick& click : step.clicks) panel.click_face(click.gauge, click.x, click.y);
    // Written after the settings, so the count wins over a scenario that sets the same token.
    host::variables().set(kTicksToken, static_cast<double>(tick));
    panel.tick();
}

}  // namespace live
