/*
 * Reads scenario text into tracks of keyframes and a list of clicks, then plays them back in time.
 * parse_scenario checks every line against the panel and groups settings by variable, keeping them
 * in time order. ScenarioPlayer holds one scenario and a position in it; each advance moves the
 * position and returns the clicks passed over and the value of every track at the new time.
 * Nothing is due unless it is playing.
 */
#include "tools/run/scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "host/host_error.h"
#include "host/input/input_text.h"
#include "tools/run/variable_rules.h"
#include "tools/run/written_lines.h"

namespace run {
namespace {

// The whole text must be the number, so "12x" and an empty text fail. from_chars also accepts
// "inf" and "nan", which is why the caller tests the time with isfinite.
bool number_of(std::string_view text, double& value) {
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && problem == std::errc() && end == text.data() + text.size();
}

bool whole_number_of(std::string_view text, int& value) {
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && problem == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Needs at least one keyframe, in time order. Before the first and after the last the end values
// hold; between two it runs straight: 1000 at 10 s and 2000 at 20 s give 1500 at 15 s.
double Track::value_at(double time) const {
    if (time <= keyframes.front().time) return keyframes.front().value;
    if (time >= keyframes.back().time) return keyframes.back().value;
    // The last keyframe at or before the time: two at one time make a step.
    const auto after = std::upper_bound(keyframes.begin(), keyframes.end(), time,
                                        [](double t, const Keyframe& k) { return t < k.time; });
    // The two returns above leave a time strictly inside the track, so after is neither begin nor
    // end, and to.time is greater than from.time, which keeps the division from being by zero.
    const Keyframe& from = *(after - 1);
    const Keyframe& to = *after;
    return from.value + (to.value - from.value) * ((time - from.time) / (to.time - from.time));
}

Scenario parse_scenario(std::string_view text, const std::string& name, const PanelFacts& panel) {
    // A UTF-8 byte-order mark before the first line is no part of it, as in
    // a panel file.
    host::drop_byte_order_mark(text);
    if (text.size() > kMaxScenarioBytes) {
        throw host::Error(name + ": longer than " + std::to_string(kMaxScenarioBytes) + " bytes");
    }
    Scenario scenario{.name = name};
    // Gathers each variable's keyframes from all lines; they arrive in time order because the
    // lines do.
    std::map<std::uint32_t, std::vector<Keyframe>> tracks;
    bool timed = false;
    double last_time = 0.0;
    WrittenLines lines(text);
    for (WrittenLine line; lines.next(line);) {
        // The code below counts on fail not returning: it goes on to use gauge and setting without
        // another test.
        const LineError error(name, line.number);
        const std::vector<std::string_view>& words = line.words;

        double time = 0.0;
        if (words[0].substr(0, 2) != "t=" || !number_of(words[0].substr(2), time)) {
            error.fail("expected t=SECONDS first, got '" + std::string(words[0]) + "'");
        }
        if (!std::isfinite(time) || time < 0.0) {
            error.fail("the time must be a finite number of seconds from 0");
        }
        // Equal times are let through, since two keyframes at one time make a step; going back
        // would break the search in value_at.
        if (timed && time < last_time) {
            error.fail("times must not go back (" + number_text(time) + " after " +
                       number_text(last_time) + ")");
        }
        timed = true;
        last_time = time;

        for (std::size_t i = 1; i < words.size(); ++i) {
            const std::string_view word = words[i];
            if (word == "click") {
                // Both the module and the point must follow: "t=5 click GAUGE" has 3 words, and
                // with i at 1 the test 3 >= 3 refuses it.
                if (i + 2 >= words.size()) error.fail("expected click MODULE X,Y");
                const std::string module(words[i + 1]);
                const std::string_view point = words[i + 2];
                i += 2;
                const GaugeFacts* gauge = panel.find_gauge(module);
                if (gauge == nullptr) error.fail("the panel has no gauge '" + module + "'");
                // Splits at the first comma, so "10,20,5" fails because "20,5" is not a whole
                // number.
                const auto comma = point.find(',');
                int x = 0, y = 0;
                if (comma == std::string_view::npos ||
                    !whole_number_of(point.substr(0, comma), x) ||
                    !whole_number_of(point.substr(comma + 1), y)) {
                    error.fail("bad click point '" + std::string(point) +
                               "' (expected X,Y in face pixels)");
                }
                // Pixels count from 0: a face 200 wide takes x from 0 to 199.
                if (x < 0 || y < 0 || x >= gauge->face.width || y >= gauge->face.height) {
                    error.fail("the point " + std::string(point) + " lies outside the face of " +
                               module + " (" + std::to_string(gauge->face.width) + " x " +
                               std::to_string(gauge->face.height) + ")");
                }
                scenario.clicks.push_back(ScenarioClick{
                    .time = time,
                    .click = {.gauge = static_cast<std::size_t>(gauge - panel.gauges.data()),
                              .x = x,
                              .y = y}});
                continue;
            }
            if (word.find('=') == std::string_view::npos) {
                error.fail("expected NAME=VALUE or click MODULE X,Y, got '" + std::string(word) +
                           "'");
            }
            std::string problem;
            const std::optional<Setting> setting = setting_from_text(word, problem);
            if (!setting) error.fail(problem);
            tracks[setting->token].push_back(Keyframe{.time = time, .value = setting->value});
        }
    }
    if (!timed) throw host::Error(name + ": no t=SECONDS line");
    // The last line sets the length even if it holds only a time, so a closing "t=60" keeps the
    // final values playing until 60 s.
    scenario.length = last_time;
    for (auto& [token, keyframes] : tracks) {
        scenario.tracks.push_back(Track{.token = token, .keyframes = std::move(keyframes)});
    }
    return scenario;
}

const char* play_state_name(PlayState state) {
    switch (state) {
        case PlayState::empty:
            return "empty";
        case PlayState::stopped:
            return "stopped";
        case PlayState::playing:
            return "playing";
        case PlayState::paused:
            return "paused";
        case PlayState::ended:
            return "ended";
    }
    return "empty";
}

// Replaces whatever was playing and waits at the start until play is called; the loop setting is
// left as it was.
void ScenarioPlayer::load(Scenario scenario) {
    scenario_ = std::move(scenario);
    state_ = PlayState::stopped;
    time_ = 0.0;
}

// Resumes from where a pause left off, but starts again from 0 after a stop or the end.
void ScenarioPlayer::play() {
    if (state_ == PlayState::empty) return;
    if (state_ == PlayState::stopped || state_ == PlayState::ended) time_ = 0.0;
    state_ = PlayState::playing;
}

void ScenarioPlayer::pause() {
    if (state_ == PlayState::playing) state_ = PlayState::paused;
}

void ScenarioPlayer::stop() {
    if (state_ == PlayState::empty) return;
    state_ = PlayState::stopped;
    time_ = 0.0;
}

// The start counts and the end normally does not, so a click at the moment two steps meet is made
// once, by the later step. include_end is for the scenario's end, which no later step would cover.
void ScenarioPlayer::clicks_between(double from, double to, bool include_end,
                                    TickInput& due) const {
    for (const ScenarioClick& click : scenario_.clicks) {
        if (click.time >= from && (click.time < to || (include_end && click.time == to))) {
            due.clicks.push_back(click.click);
        }
    }
}

TickInput ScenarioPlayer::advance(double seconds) {
    TickInput due;
    if (state_ != PlayState::playing) return due;
    const double from = time_;
    double to = time_ + seconds;
    if (to >= scenario_.length) {
        clicks_between(from, scenario_.length, true, due);
        // A scenario of length 0 cannot loop, as fmod by 0 gives no usable time; it ends at once,
        // with its clicks made.
        if (loop_ && scenario_.length > 0.0) {
            // With length 10, a step from 9.98 to 10.03 makes the clicks up to and including 10,
            // wraps to 0.03, and makes those from 0 up to 0.03.
            to = std::fmod(to - scenario_.length, scenario_.length);
            clicks_between(0.0, to, false, due);
        } else {
            to = scenario_.length;
            state_ = PlayState::ended;
        }
    } else {
        clicks_between(from, to, false, due);
    }
    time_ = to;
    // Every track gives its value at each step, so a playing scenario overrides a page's setting
    // at the next tick. The step that ends the scenario still gives the final values.
    for (const Track& track : scenario_.tracks) {
        due.settings.push_back(Setting{.token = track.token, .value = track.value_at(time_)});
    }
    return due;
}

}  // namespace run
