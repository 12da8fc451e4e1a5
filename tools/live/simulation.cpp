#include "simulation.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <span>

#include "host/mouse/mouse_areas.h"
#include "host/mouse/tooltips.h"
#include "host/variables/variable_catalogue.h"
#include "host/variables/variable_store.h"
#include "platform/mixer.h"
#include "platform/sound_clock.h"
#include "variable_rules.h"

namespace live {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr auto kTickPeriod = std::chrono::nanoseconds(1000000000 / kTicksPerSecond);
// The token the host counts its updates in.
// Further behind than this, the sound starts again from now rather than
// catching up in a burst.
constexpr auto kSoundCatchUpLimit = std::chrono::milliseconds(500);
// Ticks missed beyond this are let go.
constexpr int kTicksCatchUpLimit = 4;

std::string dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A gauge's tooltip and click areas in panel pixels.
json areas_of(const host::PanelMember& placed) {
    json areas = json::array();
    const MOUSERECT* list = placed.gauge->mouse_list();
    if (!placed.gauge->mouse_registered()) return areas;
    const host::Placement at = placed.placement();
    const std::size_t length = host::mouse_list_length(list).value_or(0);
    for (const MOUSERECT& rect : std::span(list, length)) {
        if (rect.type != MOUSE_RECT_PARENT && rect.type != MOUSE_RECT_CHILD) continue;
        const host::MouseBox box = placed.gauge->box_on_canvas(rect, at);
        json area = {{"kind", rect.type == MOUSE_RECT_PARENT ? "tooltip" : "click"},
                     {"x", box.x},
                     {"y", box.y},
                     {"width", box.width},
                     {"height", box.height},
                     {"hand", rect.cursor == CURSOR_HAND}};
        if (const auto text = host::tooltip_text(rect.help_id))
            area["tooltip"] = std::string(*text);
        areas.push_back(area);
    }
    return areas;
}

std::string description_of(const host::Panel& panel, const PanelFacts& facts,
                           const ExampleScenarios& examples) {
    json gauges = json::array();
    for (const host::PanelMember& placed : panel.members()) {
        gauges.push_back({{"module", placed.config.module},
                          {"name", placed.gauge->name()},
                          {"x", placed.config.x},
                          {"y", placed.config.y},
                          {"width", placed.drawn.width},
                          {"height", placed.drawn.height},
                          {"areas", areas_of(placed)}});
    }
    json variables = json::array();
    for (const std::uint32_t token : facts.tokens) {
        const host::VariableInfo* info = host::find_variable(token);
        json variable = {{"token", token}};
        if (info != nullptr) {
            variable["name"] = info->name;
            variable["unit"] = info->unit;
            variable["meaning"] = info->meaning;
            variable["minimum"] = info->minimum;
            variable["maximum"] = info->maximum;
            variable["cruise"] = info->cruise_value;
            variable["writable"] = info->writable;
        } else {
            variable["name"] = "token " + std::to_string(token);
            variable["writable"] = false;
        }
        variables.push_back(variable);
    }
    json scenarios = json::array();
    for (const auto& [name, text] : examples) scenarios.push_back(name);
    return dump({{"width", facts.size.width},
                 {"height", facts.size.height},
                 {"tick_rate", kTicksPerSecond},
                 {"sound",
                  {{"rate", kSoundRate},
                   {"channels", kSoundChannels},
                   {"chunk_frames", kSoundChunkFrames}}},
                 {"gauges", gauges},
                 {"variables", variables},
                 {"scenarios", scenarios}});
}

std::shared_ptr<const std::vector<std::uint8_t>> sound_message(
    std::uint64_t sequence, const std::vector<std::int16_t>& samples) {
    auto message = std::make_shared<std::vector<std::uint8_t>>();
    message->reserve(kSoundHeaderBytes + samples.size() * 2);
    const auto put32 = [&](std::uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            message->push_back(static_cast<std::uint8_t>((value >> shift) & 0xFF));
        }
    };
    message->push_back(kSoundMessage);
    message->push_back(static_cast<std::uint8_t>(kSoundChannels));
    message->push_back(0);
    message->push_back(0);
    put32(static_cast<std::uint32_t>(sequence));
    put32(kSoundRate);
    put32(static_cast<std::uint32_t>(samples.size() / kSoundChannels));
    for (const std::int16_t sample : samples) {
        const auto bits = static_cast<std::uint16_t>(sample);
        message->push_back(static_cast<std::uint8_t>(bits & 0xFF));
        message->push_back(static_cast<std::uint8_t>(bits >> 8));
    }
    return message;
}

}  // namespace

Simulation::Simulation(std::unique_ptr<host::Panel> panel, Exchange& exchange, LiveStats& stats,
                       const ExampleScenarios& examples)
    : panel_(std::move(panel)), exchange_(exchange), stats_(stats) {
    panel_->start();
    facts_ = facts_of(*panel_);
    description_ = description_of(*panel_, facts_, examples);
}

Simulation::~Simulation() {
    stop();
}

void Simulation::start(SimulationOptions options) {
    lighting_ = options.night ? host::Lighting::night : host::Lighting::day;
    player_.set_loop(options.loop);
    if (options.scenario) {
        player_.load(std::move(*options.scenario));
        if (options.play) player_.play();
    }
    host::variables().set(kTicksToken, 0.0);
    draw_and_publish(true);
    publish_values();
    publish_state();
    // From here on the sound clock moves with the mix, which keeps to the wall clock.
    platform::use_manual_sound_clock();
    sound_start_ = Clock::now();
    thread_ = std::thread([this] { run(); });
}

void Simulation::stop() {
    if (!thread_.joinable()) return;
    {
        std::lock_guard lock(exchange_.wake_mutex);
        stopping_ = true;
    }
    exchange_.wake_simulation.notify_one();
    thread_.join();
}

void Simulation::run() {
    Clock::time_point next_tick = Clock::now() + kTickPeriod;
    while (!stopping_) {
        for (const Inbound& inbound : exchange_.commands.take_all()) handle(inbound);
        Clock::time_point now = Clock::now();
        if (now >= next_tick) {
            if (now - next_tick > kTickPeriod) stats_.late_ticks++;
            tick();
            next_tick += kTickPeriod;
            if (now - next_tick > kTickPeriod * kTicksCatchUpLimit) next_tick = now + kTickPeriod;
        }
        mix_due_sound(Clock::now());
        const Clock::time_point next_sound =
            sound_start_ +
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                static_cast<double>(sound_frames_mixed_ + kSoundChunkFrames) / kSoundRate));
        std::unique_lock lock(exchange_.wake_mutex);
        exchange_.wake_simulation.wait_until(lock, std::min(next_tick, next_sound), [this] {
            return stopping_.load() || exchange_.commands.size() > 0;
        });
    }
}

void Simulation::tick() {
    const std::uint64_t cpu_start = thread_cpu_ns();
    ++tick_;
    tick_panel(*panel_, player_, tick_);
    draw_and_publish(false);
    publish_values();
    publish_state();
    stats_.ticks++;
    stats_.tick_cpu_ns += thread_cpu_ns() - cpu_start;
}

void Simulation::draw_and_publish(bool force) {
    const std::uint64_t draw_start = thread_cpu_ns();
    const std::vector<host::Rect>& redrawn = panel_->frame(lighting_);
    stats_.draw_cpu_ns += thread_cpu_ns() - draw_start;
    if (redrawn.empty() && !force) return;
    // A frame of its own for the network thread, which sends from it while
    // the next is drawn.
    auto frame = std::make_shared<Frame>();
    frame->number = tick_;
    frame->canvas = panel_->canvas();
    TileSet changed(frame->canvas.width, frame->canvas.height);
    if (force || !previous_ || previous_->canvas.width != frame->canvas.width ||
        previous_->canvas.height != frame->canvas.height) {
        changed.mark_all();
    } else {
        for (const host::Rect& rect : redrawn) {
            mark_differing(previous_->canvas, frame->canvas, rect.left, rect.top, rect.width(),
                           rect.height(), changed);
        }
        if (changed.empty()) return;
    }
    previous_ = frame;
    exchange_.frames.publish(frame, changed);
    stats_.frames_published++;
    exchange_.published();
}

void Simulation::publish_values() {
    json values = json::object();
    for (const std::uint32_t token : facts_.tokens) {
        values[std::to_string(token)] = host::variables().value(token);
    }
    std::string text = dump(values);
    if (text == last_values_) return;
    last_values_ = text;
    exchange_.values.publish(dump({{"type", "values"}, {"tick", tick_}, {"values", values}}));
    exchange_.published();
}

void Simulation::publish_state() {
    json scenario = {{"state", play_state_name(player_.state())},
                     {"loop", player_.loop()},
                     {"time", player_.time()}};
    if (player_.state() != PlayState::empty) {
        scenario["name"] = player_.scenario().name;
        scenario["length"] = player_.scenario().length;
    }
    std::string text = dump(
        {{"type", "state"}, {"night", lighting_ == host::Lighting::night}, {"scenario", scenario}});
    if (text == last_state_) return;
    last_state_ = text;
    exchange_.state.publish(std::move(text));
    exchange_.published();
}

void Simulation::reply(ClientId client, std::string text) {
    exchange_.replies.push(Outbound{.client = client, .text = std::move(text)});
    exchange_.published();
}

void Simulation::handle(const Inbound& inbound) {
    stats_.commands++;
    json answer;
    std::visit(
        [&](const auto& command) {
            using C = std::decay_t<decltype(command)>;
            if constexpr (std::is_same_v<C, SetCommand>) {
                host::variables().set(command.token, command.value);
                answer = {{"type", "set"},
                          {"token", command.token},
                          {"variable", host::find_variable(command.token)->name},
                          {"value", command.value}};
            } else if constexpr (std::is_same_v<C, ClickCommand>) {
                const host::PanelClick click = panel_->click(command.x, command.y);
                answer = {{"type", "click"},
                          {"x", command.x},
                          {"y", command.y},
                          {"taken", click.taken},
                          {"tick", tick_}};
                answer["gauge"] =
                    click.gauge >= 0 ? json(facts_.gauges[click.gauge].module) : json(nullptr);
            } else if constexpr (std::is_same_v<C, HoverCommand>) {
                const host::PanelSpot spot = panel_->spot_at(command.x, command.y);
                answer = {
                    {"type", "hover"}, {"x", command.x}, {"y", command.y}, {"hand", spot.hand}};
                answer["gauge"] =
                    spot.gauge >= 0 ? json(facts_.gauges[spot.gauge].module) : json(nullptr);
                answer["tooltip"] = spot.tooltip ? json(*spot.tooltip) : json(nullptr);
            } else if constexpr (std::is_same_v<C, LightingCommand>) {
                lighting_ = command.night ? host::Lighting::night : host::Lighting::day;
                answer = {{"type", "lighting"}, {"night", command.night}};
            } else if constexpr (std::is_same_v<C, ResetCommand>) {
                host::variables().reset();
                host::variables().set(kTicksToken, static_cast<double>(tick_));
                answer = {{"type", "reset"}};
            } else if constexpr (std::is_same_v<C, LoadScenarioCommand>) {
                player_.load(command.scenario);
                answer = {{"type", "scenario"},
                          {"name", command.scenario.name},
                          {"length", command.scenario.length},
                          {"state", play_state_name(player_.state())}};
            } else if constexpr (std::is_same_v<C, ScenarioActionCommand>) {
                if (command.action == ScenarioAction::play) player_.play();
                if (command.action == ScenarioAction::pause) player_.pause();
                if (command.action == ScenarioAction::stop) player_.stop();
                answer = {{"type", "scenario"}, {"state", play_state_name(player_.state())}};
            } else if constexpr (std::is_same_v<C, LoopCommand>) {
                player_.set_loop(command.loop);
                answer = {{"type", "scenario"},
                          {"loop", command.loop},
                          {"state", play_state_name(player_.state())}};
            }
        },
        inbound.command);
    if (inbound.id) answer["id"] = *inbound.id;
    reply(inbound.client, dump(answer));
    publish_values();
    publish_state();
}

void Simulation::mix_due_sound(Clock::time_point now) {
    if (now - sound_start_ < std::chrono::nanoseconds(0)) return;
    const double elapsed = std::chrono::duration<double>(now - sound_start_).count();
    auto due = static_cast<std::uint64_t>(elapsed * kSoundRate);
    if (due > sound_frames_mixed_ + kSoundRate * kSoundCatchUpLimit.count() / 1000) {
        // Far behind (the machine stalled): start again from now.
        sound_frames_mixed_ = due - kSoundChunkFrames;
    }
    std::vector<std::int16_t> samples(kSoundChunkFrames * kSoundChannels);
    while (due >= sound_frames_mixed_ + kSoundChunkFrames) {
        platform::mix_sound(samples.data(), kSoundChunkFrames, kSoundRate);
        sound_frames_mixed_ += kSoundChunkFrames;
        exchange_.sound.publish(sound_message(exchange_.sound.newest_sequence() + 1, samples));
        stats_.sound_chunks++;
        stats_.sound_frames += kSoundChunkFrames;
        exchange_.published();
    }
}

}  // namespace live
