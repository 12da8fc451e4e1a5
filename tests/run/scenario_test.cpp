// Scenarios: the text read with its errors named by line, values in
// straight lines between settings, clicks once as playing passes them, and
// every shipped example read against the twin-engine panel's gauges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/host_error.h"
#include "tools/run/example_scenarios.h"
#include "tools/run/scenario.h"

namespace {

// Parses small scenario texts with run::parse_scenario and plays some through run::ScenarioPlayer.
// The text is judged against a PanelFacts built by hand, so no gauge module is loaded here.
// Parsing yields value tracks, clicks and a length; the player, once loaded and set playing, turns
// each advance into the settings and clicks of that step. A mistake in the text is thrown as
// host::Error, with the scenario's name in front of the message.
run::PanelFacts twin_panel_gauges() {
    // The token list stays empty, yet texts that set engine1_rpm read against this panel, so a
    // variable need not be listed there. Clicks are checked against the gauge names and face
    // sizes: fuel_gauge must stay 288 by 426 for the error text expected further down.
    run::PanelFacts panel{.size = {1185, 420}, .gauges = {}, .tokens = {}};
    const std::pair<const char*, host::Size> faces[] = {{"rmi", {302, 302}},
                                                        {"radio_compass", {302, 302}},
                                                        {"pdi", {272, 272}},
                                                        {"cabin_sound", {29, 47}},
                                                        {"suction", {272, 272}},
                                                        {"tachometer", {302, 302}},
                                                        {"manifold_pressure", {302, 302}},
                                                        {"oil_temp", {272, 312}},
                                                        {"oil_pressure", {302, 302}},
                                                        {"cht", {272, 272}},
                                                        {"fuel_gauge", {288, 426}},
                                                        {"deicer_pressure", {272, 272}},
                                                        {"cowl_flaps", {272, 272}},
                                                        {"prop_check", {120, 300}}};
    for (const auto& [module, face] : faces) {
        panel.gauges.push_back(run::GaugeFacts{.module = module, .name = module, .face = face});
    }
    return panel;
}

run::Scenario read(const std::string& text) {
    return run::parse_scenario(text, "test", twin_panel_gauges());
}

TEST(Scenario, ValuesMoveInStraightLinesAndHoldBeyondTheEnds) {
    const run::Scenario scenario = read(
        "# a comment line\n"
        "t=2 engine1_rpm=1000   # trailing comment\n"
        "t=4 engine1_rpm=2000\n"
        "t=4 engine1_rpm=3000\r\n"
        "t=6\n");
    ASSERT_EQ(scenario.tracks.size(), 1u);
    EXPECT_EQ(scenario.length, 6.0);
    const run::Track& rpm = scenario.tracks.front();
    EXPECT_EQ(rpm.token, 136u);
    // Halfway from 1000 at t=2 to 2000 at t=4 gives 1500 at t=3, and 3.5 gives 1750. Two settings
    // at t=4 make a jump: the line climbs towards the first, and from t=4 on the last one counts,
    // hence 3000. Time 0 takes the first value, and 9, past the length of 6, keeps the last.
    const std::pair<double, double> expected[] = {{0.0, 1000.0}, {2.0, 1000.0}, {3.0, 1500.0},
                                                  {3.5, 1750.0}, {4.0, 3000.0}, {9.0, 3000.0}};
    for (const auto& [time, value] : expected) EXPECT_EQ(rpm.value_at(time), value) << time;
}

TEST(Scenario, NamesVariablesInAnyCase) {
    const run::Scenario scenario = read("t=0 Engine1_RPM=1000 SUCTION=4.5\nt=1\n");
    ASSERT_EQ(scenario.tracks.size(), 2u);
    EXPECT_EQ(scenario.tracks[0].token, 136u);
    EXPECT_EQ(scenario.tracks[1].token, 353u);
}

// A text that starts with a UTF-8 byte-order mark, as some editors save it,
// reads as the same text without one, as a panel file does.
TEST(Scenario, ReadsPastAByteOrderMark) {
    // The last byte escape ends before the t only because t is not a hex digit; a letter from a to
    // f there would be read as part of it.
    const run::Scenario scenario = read("\xEF\xBB\xBFt=0 engine1_rpm=1000\nt=2\n");
    ASSERT_EQ(scenario.tracks.size(), 1u);
    EXPECT_EQ(scenario.tracks[0].token, 136u);
    EXPECT_EQ(scenario.length, 2.0);
}

TEST(Scenario, ClicksHappenOnceAsPlayingPassesThemAndAgainEachLoop) {
    run::ScenarioPlayer player;
    player.load(read("t=0 click fuel_gauge 108,355\nt=1 click fuel_gauge 108,210\nt=2\n"));
    player.play();
    std::vector<int> ys;
    // Eight steps of 0.5 make 4 seconds against a length of 2, so the last four come after the end
    // and must add no click. The click at t=0 belongs to the first step.
    for (int step = 0; step < 8; ++step) {
        for (const run::FaceClick& click : player.advance(0.5).clicks) ys.push_back(click.y);
    }
    EXPECT_EQ(player.state(), run::PlayState::ended);
    EXPECT_EQ(ys, (std::vector<int>{355, 210}));

    player.set_loop(true);
    player.play();
    ys.clear();
    // The last step lands exactly on the end of the second round; the t=0 click of a third round
    // must not come with it.
    for (int step = 0; step < 8; ++step) {  // two rounds
        for (const run::FaceClick& click : player.advance(0.5).clicks) ys.push_back(click.y);
    }
    EXPECT_EQ(player.state(), run::PlayState::playing);
    EXPECT_EQ(ys, (std::vector<int>{355, 210, 355, 210}));
}

TEST(Scenario, PauseHoldsTheTimeAndStopGoesBackToTheStart) {
    run::ScenarioPlayer player;
    // Suction rises by 1 a second, so its value equals the scenario time and a lost or extra
    // second shows.
    player.load(read("t=0 suction=0\nt=10 suction=10\n"));
    player.play();
    player.advance(1.0);
    player.pause();
    EXPECT_TRUE(player.advance(1.0).settings.empty());
    EXPECT_EQ(player.time(), 1.0);
    player.play();
    // Time goes on from 1 to 2, and the setting is the value at the end of the step; had the
    // paused second counted, it would be 3.
    EXPECT_EQ(player.advance(1.0).settings.front().value, 2.0);
    player.stop();
    EXPECT_EQ(player.time(), 0.0);
    EXPECT_EQ(player.state(), run::PlayState::stopped);
}

TEST(Scenario, MistakesAreNamedByLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "test: no t=SECONDS line"},
        {"# only a comment\n", "test: no t=SECONDS line"},
        {"engine1_rpm=1", "test: line 1: expected t=SECONDS first, got 'engine1_rpm=1'"},
        {"t=x", "test: line 1: expected t=SECONDS first, got 't=x'"},
        {"t=-1", "test: line 1: the time must be a finite number of seconds from 0"},
        {"t=inf", "test: line 1: the time must be a finite number of seconds from 0"},
        {"t=5\nt=4", "test: line 2: times must not go back (4 after 5)"},
        {"t=0 engine1_rpm",
         "test: line 1: expected NAME=VALUE or click MODULE X,Y, got 'engine1_rpm'"},
        {"t=0 warp=9", "test: line 1: unknown variable 'warp'"},
        {"t=0 engine1_rmp=9",
         "test: line 1: unknown variable 'engine1_rmp' (did you mean engine1_rpm or "
         "engine2_rpm?)"},
        {"t=0 ticks=9", "test: line 1: ticks is kept by the host and cannot be set"},
        {"t=0 engine1_rpm=fast", "test: line 1: bad number 'fast' for engine1_rpm"},
        {"t=0 engine1_rpm=nan", "test: line 1: the value for engine1_rpm is not a finite number"},
        {"t=0 heading=1e400", "test: line 1: the value for heading is not a finite number"},
        {"t=0 suction=11", "test: line 1: 11 is outside the range of suction (0 to 10)"},
        {"t=0 click fuel_gauge", "test: line 1: expected click MODULE X,Y"},
        {"t=0 click nothing 1,1", "test: line 1: the panel has no gauge 'nothing'"},
        {"t=0 click fuel_gauge 1;1",
         "test: line 1: bad click point '1;1' (expected X,Y in face pixels)"},
        {"t=0 click fuel_gauge 288,1",
         "test: line 1: the point 288,1 lies outside the face of fuel_gauge (288 x 426)"},
    };
    for (const auto& [text, error] : cases) {
        try {
            read(text);
            // Reached only when nothing was thrown; the failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "read: " << text;
        } catch (const host::Error& problem) {
            EXPECT_EQ(std::string(problem.what()), error) << text;
        }
    }
    EXPECT_THROW(read(std::string(run::kMaxScenarioBytes + 1, '#')), host::Error);
}

// Every shipped example reads against the twin panel, lasts a while and
// changes something: the six the live panel offers and the flight the film
// shows.
TEST(Scenario, TheExamplesReadAgainstTheTwinPanel) {
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SCENARIO_DIR)) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        // The file's stem becomes the scenario's name, so a mistake in an example names its file.
        const run::Scenario scenario =
            run::parse_scenario(text.str(), entry.path().stem().string(), twin_panel_gauges());
        EXPECT_GE(scenario.length, 10.0) << entry.path();
        EXPECT_FALSE(scenario.tracks.empty() && scenario.clicks.empty()) << entry.path();
        ++examples;
    }
    // Without the count, a folder holding no .txt file would pass unchecked. Adding or removing an
    // example means changing this number.
    EXPECT_EQ(examples, 7);
}

// A panel is offered the examples that read against it: the dual-engine
// dials have no cabin switch and no fuel gauge to click.
TEST(Scenario, APanelIsOfferedTheExamplesThatFitIt) {
    const run::ExampleScenarios& all = run::example_scenarios();
    EXPECT_EQ(run::examples_fitting(all, twin_panel_gauges()).size(), all.size());

    run::PanelFacts dual{.size = {420, 220}, .gauges = {}, .tokens = {}};
    for (const char* module : {"dual_map_gauge", "dual_rpm_gauge"}) {
        dual.gauges.push_back(
            run::GaugeFacts{.module = module, .name = module, .face = {302, 302}});
    }
    std::vector<std::string> fitting;
    for (const auto& [name, text] : run::examples_fitting(all, dual)) fitting.push_back(name);
    // The order is compared too, so examples_fitting must give the names in this sequence.
    EXPECT_EQ(fitting,
              (std::vector<std::string>{"cold_and_dark", "cruise", "engine_failure", "take_off"}));
}

}  // namespace
