/*
 * Runs a panel in real time on one worker thread and hands what it produces to other threads
 * through `exchange_`. `start` publishes a first frame, values and state on the caller's thread,
 * then launches `run`, which loops over waiting commands, a due tick and due sound, and sleeps
 * until the nearer deadline or a new command. Commands go through `handle` to `carry_out`, whose
 * answer or refusal is queued for the client that asked. Values and state are compared with what
 * was last sent, so an unchanged panel publishes neither. Once the thread runs, the members belong
 * to it, and `stop` reaches it only through `stopping_` and the wake condition.
 */
#include "tools/live/simulation.h"

#include <cmath>
#include <set>

#include "host/variables/variable_catalogue.h"
#include "host/variables/variable_store.h"
#include "platform/mixer.h"
#include "platform/sound_clock.h"

namespace live {
namespace {

using Clock = std::chrono::steady_clock;

// Integer division rounds down: at 18 ticks a second this is 55,555,555 ns, short by less than a
// nanosecond a tick.
constexpr auto kTickPeriod = std::chrono::nanoseconds(1000000000 / run::kTicksPerSecond);
// Further behind than this, the sound starts again from now rather than
// catching up in a burst.
constexpr auto kSoundCatchUpLimit = std::chrono::milliseconds(500);
// Ticks missed beyond this are let go.
constexpr int kTicksCatchUpLimit = 4;
// A feed's packets a second and the age of its last change at every tick:
// the page is told them this often (and at once when it is lost or found).
constexpr std::uint64_t kFeedStateTicks = 6;

}  // namespace

// `run_` is built from `*panel_`, not from the parameter, which has been moved from by then; this
// relies on `panel_` being declared before `run_`. The facts are read only after the panel has
// started, and the description and views are built from them.
Simulation::Simulation(std::unique_ptr<host::Panel> panel, Exchange& exchange, LiveStats& stats,
                       const run::ExampleScenarios& examples)
    : panel_(std::move(panel)), exchange_(exchange), stats_(stats), run_(*panel_) {
    panel_->start();
    facts_ = run::facts_of(*panel_);
    description_ = encode_description(facts_, run::examples_fitting(examples, facts_),
                                      run::kTicksPerSecond, kSoundFormat);
    views_ = std::make_unique<ViewDrawings>(*panel_, facts_);
}

// The thread uses the members, so it has to end before they are destroyed; destroying a
// `std::thread` that is still joinable would also terminate the program.
Simulation::~Simulation() {
    stop();
}

void Simulation::start(SimulationOptions options) {
    lighting_ = options.night ? host::Lighting::night : host::Lighting::day;
    run_.player().set_loop(options.loop);
    if (options.feed != nullptr) {
        feed_ = options.feed;
        const std::set<std::uint32_t> holds = feed_->mapping().tokens();
        feed_holds_.assign(holds.begin(), holds.end());
        run_.attach_feed(*feed_, feed::kFlightGear, holds);
        // Called before the first draw so that panel lights reported by the feed override
        // `options.night` already in the first frame, and the first state carries the feed.
        follow_feed();
    }
    if (options.scenario) {
        run_.player().load(std::move(*options.scenario));
        if (options.play) run_.player().play();
    }
    draw_and_publish();
    publish_values();
    publish_state();
    // From here on the sound clock moves with the mix, which keeps to the wall clock.
    platform::use_manual_sound_clock();
    // Zero of the sound timeline. It is set before the thread exists, so `run` can read it without
    // a lock.
    sound_start_ = Clock::now();
    thread_ = std::thread([this] { run(); });
}

// Does nothing when the thread was never started or has already been joined, so the destructor may
// call it after an explicit `stop`.
void Simulation::stop() {
    if (!thread_.joinable()) return;
    {
        // The flag changes under the mutex the waiter holds while testing its predicate. Otherwise
        // the notification could fall between that test and the sleep, and the thread would sleep
        // on to its next deadline.
        std::lock_guard lock(exchange_.wake_mutex);
        stopping_ = true;
    }
    exchange_.wake_simulation.notify_one();
    thread_.join();
}

// A pass runs at most one tick, even when several are owed, so commands and sound get their turn
// between catch-up ticks.
void Simulation::run() {
    Clock::time_point next_tick = Clock::now() + kTickPeriod;
    while (!stopping_) {
        for (const Inbound& inbound : exchange_.commands.take_all()) handle(inbound);
        Clock::time_point now = Clock::now();
        if (now >= next_tick) {
            if (now - next_tick > kTickPeriod) stats_.late_ticks++;
            tick();
            // Stepping from the planned time, not from now, keeps small delays from adding up.
            // Woken 200 ms late, the loop is still 144 ms behind after this step and ticks again
            // at once; woken 300 ms late, it is 244 ms behind, over the limit of four periods (222
            // ms), so the missed ticks are dropped and the next is due one period from now.
            next_tick += kTickPeriod;
            if (now - next_tick > kTickPeriod * kTicksCatchUpLimit) next_tick = now + kTickPeriod;
        }
        mix_due_sound(Clock::now());
        // The moment the next chunk is complete, worked out from the total frame count so that
        // rounding does not build up: 20 ms after the start with nothing mixed, 40 ms after one
        // chunk of 882 frames.
        const Clock::time_point next_sound =
            sound_start_ +
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                static_cast<double>(sound_frames_mixed_ + kSoundFormat.chunk_frames) /
                kSoundFormat.rate));
        std::unique_lock lock(exchange_.wake_mutex);
        // The predicate is tested before sleeping, so a command queued since `take_all` is handled
        // on the next pass without waiting for a deadline.
        exchange_.wake_simulation.wait_until(lock, std::min(next_tick, next_sound), [this] {
            return stopping_.load() || exchange_.commands.size() > 0;
        });
    }
}

// The order matters: the run advances first, then the feed may switch the lighting, and only then
// is the frame drawn, so picture, values and state describe the same tick. The CPU time counted
// here includes the drawing that `draw_and_publish` also counts separately.
void Simulation::tick() {
    const std::uint64_t cpu_start = thread_cpu_ns();
    run_.tick();
    follow_feed();
    draw_and_publish();
    publish_values();
    publish_state();
    stats_.ticks++;
    stats_.tick_cpu_ns += thread_cpu_ns() - cpu_start;
}

void Simulation::draw_and_publish() {
    const std::uint64_t draw_start = thread_cpu_ns();
    const std::vector<host::Rect>& redrawn = panel_->frame(lighting_);
    stats_.draw_cpu_ns += thread_cpu_ns() - draw_start;
    // Panel and views drawn in the same call carry the same number, the tick count cut to 32 bits;
    // it is taken after `run_.tick()`.
    const auto number = static_cast<std::uint32_t>(run_.ticks());
    if (panel_frames_.publish(exchange_.frames, panel_->canvas(), redrawn, number)) {
        stats_.frames_published++;
        exchange_.published();
    }
    // The views, of the gauges as the panel's frame generated them.
    const std::uint64_t views_start = thread_cpu_ns();
    views_->follow(exchange_.views);
    const std::size_t published = views_->draw(lighting_, number);
    stats_.views_drawn = views_->count();
    stats_.view_cpu_ns += thread_cpu_ns() - views_start;
    if (published > 0) {
        stats_.view_frames_published += published;
        exchange_.published();
    }
}

// Sends the whole set of values when at least one differs from the last set sent, and nothing
// otherwise.
void Simulation::publish_values() {
    std::vector<run::Setting> values;
    values.reserve(facts_.tokens.size());
    for (const std::uint32_t token : facts_.tokens) {
        values.push_back(run::Setting{.token = token, .value = host::variables().value(token)});
    }
    // NaN does not equal itself, so without the second test a variable holding NaN would make the
    // set look changed on every call.
    const auto same = [](const run::Setting& a, const run::Setting& b) {
        return a.token == b.token &&
               (a.value == b.value || (std::isnan(a.value) && std::isnan(b.value)));
    };
    // This form of `std::equal` also compares lengths, so the first call, against an empty
    // `last_values_`, publishes if the panel has any tokens.
    if (std::equal(values.begin(), values.end(), last_values_.begin(), last_values_.end(), same)) {
        return;
    }
    last_values_ = values;
    exchange_.values.publish(encode_values(static_cast<std::uint32_t>(run_.ticks()), values));
    exchange_.published();
}

void Simulation::follow_feed() {
    if (feed_ == nullptr) return;
    const feed::FeedStatus status = feed_->status();
    stats_.feed_packets = status.counts.packets;
    stats_.feed_applied = status.counts.applied;
    stats_.feed_superseded = status.counts.superseded;
    stats_.feed_refused = status.counts.refused_total();
    const std::uint64_t held_to_range = feed_->held_to_range();
    stats_.feed_held_to_range = held_to_range;
    // Only a change in the feed's lights moves the lighting. If the feed says night and a command
    // then sets day, day stays until the feed reports something other than night.
    if (const std::optional<bool> night = feed_->night(); night && night != feed_night_) {
        feed_night_ = night;
        lighting_ = *night ? host::Lighting::night : host::Lighting::day;
    }
    // Between due times `feed_state_` stays frozen. Its packet rate and age would otherwise alter
    // the encoded text at nearly every tick and defeat the comparison in `publish_state`. At 18
    // ticks a second, six ticks make three refreshes a second.
    const bool due = !feed_state_ || run_.ticks() >= feed_state_tick_ + kFeedStateTicks ||
                     feed_state_->lost != status.lost || feed_state_->ended != status.ended;
    if (!due) return;
    feed_state_ = FeedState{.source = status.source,
                            .holder = feed::kFlightGear,
                            .packets_per_second = status.packets_per_second,
                            .seconds_since_packet = status.seconds_since_packet,
                            .lost = status.lost,
                            .ended = status.ended,
                            .packets = status.counts.packets,
                            .refused = status.counts.refused_total(),
                            .superseded = status.counts.superseded,
                            .held_to_range = held_to_range,
                            .holds = feed_holds_};
    feed_state_tick_ = run_.ticks();
}

void Simulation::publish_state() {
    const run::ScenarioPlayer& player = run_.player();
    PanelState state{.night = lighting_ == host::Lighting::night,
                     .play = player.state(),
                     .loop = player.loop(),
                     .time = player.time(),
                     .scenario = {},
                     .length = 0.0,
                     .feed = feed_state_};
    // The scenario is asked for only when one is loaded; otherwise the name stays unset and the
    // length 0.
    if (player.state() != run::PlayState::empty) {
        state.scenario = player.scenario().name;
        state.length = player.scenario().length;
    }
    std::string text = encode_state(state);
    // Comparing the encoded text covers whatever the message contains, with no field-by-field test
    // to keep up to date.
    if (text == last_state_) return;
    last_state_ = text;
    exchange_.state.publish(std::move(text));
    exchange_.published();
}

void Simulation::reply(ClientId client, std::string text) {
    exchange_.replies.push(Outbound{.client = client, .text = std::move(text)});
    exchange_.published();
}

// An empty result means refused, with the reason in `refusal`. Only a `SetCommand` can end that
// way; the other branches always return an answer.
std::optional<Answer> Simulation::carry_out(const Command& command, std::string& refusal) {
    return std::visit(
        [&](const auto& typed) -> std::optional<Answer> {
            using C = std::decay_t<decltype(typed)>;
            const std::uint32_t tick = static_cast<std::uint32_t>(run_.ticks());
            // A negative gauge index means no gauge was hit. It must be caught before the cast,
            // which would turn -1 into a huge index.
            const auto module_of = [&](int gauge) -> std::optional<std::string> {
                if (gauge < 0) return std::nullopt;
                return facts_.gauges[static_cast<std::size_t>(gauge)].module;
            };
            run::ScenarioPlayer& player = run_.player();
            if constexpr (std::is_same_v<C, SetCommand>) {
                if (auto refused = run_.set(typed.token, typed.value)) {
                    refusal = std::move(*refused);
                    return std::nullopt;
                }
                return SetAnswer{.token = typed.token,
                                 .variable = host::find_variable(typed.token)->name,
                                 .value = typed.value};
            } else if constexpr (std::is_same_v<C, ClickCommand>) {
                host::PanelClick click;
                if (typed.gauge) {
                    // With a gauge named, x and y are passed as a point on that gauge's face;
                    // without one they are a point on the panel, and the panel finds the gauge.
                    click = host::PanelClick{
                        .gauge = static_cast<int>(*typed.gauge),
                        .taken = panel_->click_face(*typed.gauge, typed.x, typed.y)};
                } else {
                    click = panel_->click(typed.x, typed.y);
                }
                return ClickAnswer{.x = typed.x,
                                   .y = typed.y,
                                   .taken = click.taken,
                                   .tick = tick,
                                   .gauge = module_of(click.gauge),
                                   .on_face = typed.gauge.has_value()};
            } else if constexpr (std::is_same_v<C, HoverCommand>) {
                const host::PanelSpot spot =
                    typed.gauge ? panel_->spot_on_face(*typed.gauge, typed.x, typed.y)
                                : panel_->spot_at(typed.x, typed.y);
                return HoverAnswer{.x = typed.x,
                                   .y = typed.y,
                                   .hand = spot.hand,
                                   .gauge = module_of(spot.gauge),
                                   .tooltip = spot.tooltip,
                                   .on_face = typed.gauge.has_value()};
            } else if constexpr (std::is_same_v<C, LightingCommand>) {
                lighting_ = typed.night ? host::Lighting::night : host::Lighting::day;
                return LightingAnswer{.night = typed.night};
            } else if constexpr (std::is_same_v<C, ResetCommand>) {
                run_.reset();
                return ResetAnswer{};
            } else if constexpr (std::is_same_v<C, LoadScenarioCommand>) {
                player.load(typed.scenario);
                return ScenarioAnswer{.state = player.state(),
                                      .name = typed.scenario.name,
                                      .length = typed.scenario.length,
                                      .loop = std::nullopt};
            } else if constexpr (std::is_same_v<C, ScenarioActionCommand>) {
                if (typed.action == ScenarioAction::play) player.play();
                if (typed.action == ScenarioAction::pause) player.pause();
                if (typed.action == ScenarioAction::stop) player.stop();
                return ScenarioAnswer{
                    .state = player.state(), .name = {}, .length = {}, .loop = {}};
            } else {
                // Stops the build if a command type is added without its own branch, instead of
                // treating it as a loop command.
                static_assert(std::is_same_v<C, LoopCommand>);
                player.set_loop(typed.loop);
                return ScenarioAnswer{
                    .state = player.state(), .name = {}, .length = {}, .loop = typed.loop};
            }
        },
        command);
}

// Values and state go out at once, so the page need not wait for a tick to see them change. The
// picture is not redrawn here: a click or a lighting change shows in the frame of the next tick.
void Simulation::handle(const Inbound& inbound) {
    stats_.commands++;
    std::string refusal;
    if (const std::optional<Answer> answer = carry_out(inbound.command, refusal)) {
        reply(inbound.client, encode_answer(*answer, inbound.id));
    } else {
        stats_.refused_commands++;
        reply(inbound.client, error_reply(inbound.id, refusal));
    }
    publish_values();
    publish_state();
}

void Simulation::mix_due_sound(Clock::time_point now) {
    // A negative time must not reach the conversion to an unsigned count below, whose result would
    // be undefined.
    if (now - sound_start_ < std::chrono::nanoseconds(0)) return;
    const double elapsed = std::chrono::duration<double>(now - sound_start_).count();
    auto due = static_cast<std::uint64_t>(elapsed * kSoundFormat.rate);
    // The limit is 44100 * 500 / 1000 = 22,050 frames. With 0 mixed and 30,000 due, the count
    // jumps to 29,118, so the loop below mixes exactly one chunk and ends level with 30,000.
    if (due > sound_frames_mixed_ + kSoundFormat.rate * kSoundCatchUpLimit.count() / 1000) {
        // Far behind (the machine stalled): start again from now.
        sound_frames_mixed_ = due - kSoundFormat.chunk_frames;
    }
    std::vector<std::int16_t> samples(kSoundFormat.chunk_frames * kSoundFormat.channels);
    // Only whole chunks are mixed. With 2,000 frames due and none mixed, two chunks bring the
    // count to 1,764, and the remaining 236 wait for a later call.
    while (due >= sound_frames_mixed_ + kSoundFormat.chunk_frames) {
        platform::mix_sound(samples.data(), kSoundFormat.chunk_frames, kSoundFormat.rate);
        sound_frames_mixed_ += kSoundFormat.chunk_frames;
        // The chunk's number is read before it is published, which is right only while no other
        // thread publishes sound.
        exchange_.sound.publish(std::make_shared<const std::vector<std::uint8_t>>(
            encode_sound(exchange_.sound.newest_sequence() + 1, kSoundFormat, samples)));
        stats_.sound_chunks++;
        stats_.sound_frames += kSoundFormat.chunk_frames;
        exchange_.published();
    }
}

}  // namespace live
