// A film of a panel played through a scenario, decoded back: it lasts the
// scenario's time at 30 pictures a second, its pictures are the host's own
// drawings of the state it held at their times (within the codec's loss),
// and its sound track is silent until the cabin sound switch is clicked on.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "host/panels/panel.h"
#include "host/variables/variable_store.h"
#include "tests/support/deliverables.h"
#include "tools/film/film_maker.h"
#include "tools/film/film_reader.h"
#include "tools/run/panel_facts.h"
#include "tools/run/panel_run.h"
#include "tools/run/scenario.h"

namespace {

// VP9 at the writer's quality keeps the panel's pictures above this.
constexpr double kLeastPsnr = 32.0;
constexpr double kSilence = 0.001;  // RMS, full scale 1
constexpr double kDroneAtLeast = 0.01;

// The switch is clicked on at 1.5 s; the left tachometer asked to move at 2 s.
constexpr const char* kScenario =
    "t=0 engine1_tachometer=0 engine2_tachometer=0\n"
    "t=1.5 click cabin_sound 14,23\n"
    "t=2 engine1_tachometer=9000\n"
    "t=3\n";
constexpr std::int64_t kFrames = 90;
const std::set<std::int64_t> kFramesCompared = {0, 30, 60, 89};

std::string module_folder() {
    return std::filesystem::path(gauge_tests::module_path("tachometer")).parent_path().string();
}

double rms(const std::vector<float>& samples, double from, double to, int rate) {
    const auto first = static_cast<std::size_t>(from * rate);
    const auto last = std::min(samples.size(), static_cast<std::size_t>(to * rate));
    double sum = 0.0;
    for (std::size_t i = first; i < last; ++i) sum += double(samples[i]) * samples[i];
    return last > first ? std::sqrt(sum / double(last - first)) : 0.0;
}

// Films the scenario on a panel of the cabin sound switch and the
// tachometer into `path`.
film::FilmFigures film_scenario(const std::string& path, const film::FilmHooks& hooks) {
    host::variables().reset();
    host::Panel panel({"cabin_sound", "tachometer"}, module_folder());
    panel.start();
    const run::Scenario scenario = run::parse_scenario(kScenario, "test", run::facts_of(panel));
    std::FILE* file = std::fopen(path.c_str(), "w+b");
    if (file == nullptr) throw std::runtime_error(path + ": cannot be opened");
    const host::Size size = panel.size();
    film::WebmWriter writer(file, path, {.width = size.width, .height = size.height});
    run::PanelRun run(panel);
    run.player().load(scenario);
    run.player().play();
    const film::FilmFigures figures = film::make_film(
        run, scenario.length, [] { return host::Lighting::day; }, writer, hooks);
    std::fclose(file);
    host::variables().reset();
    return figures;
}

std::string bytes_of(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST(Film, LastsTheScenarioShowsTheHostsPicturesAndHearsTheSwitch) {
    char folder[] = "/tmp/film-maker-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/film.webm";

    std::map<std::int64_t, host::Canvas> drawn;
    std::int64_t pictures = 0;
    const film::FilmFigures figures =
        film_scenario(path, {.picture =
                                 [&](std::int64_t frame, const host::Canvas& picture) {
                                     ++pictures;
                                     if (kFramesCompared.count(frame))
                                         drawn.emplace(frame, picture);
                                 },
                             .progress = {}});
    EXPECT_EQ(figures.frames, kFrames);
    EXPECT_DOUBLE_EQ(figures.seconds, 3.0);
    EXPECT_EQ(pictures, kFrames);
    EXPECT_EQ(drawn.size(), kFramesCompared.size());

    const film::ReadFilm read = film::read_film(path, kFramesCompared);
    EXPECT_EQ(read.frame_count, kFrames);
    EXPECT_NEAR(read.seconds, 3.0, 0.05);
    EXPECT_EQ(read.frames_per_second, film::kFramesPerSecond);
    for (const auto& [frame, picture] : drawn) {
        ASSERT_TRUE(read.pictures.count(frame)) << frame;
        EXPECT_GT(film::psnr(picture, read.pictures.at(frame)), kLeastPsnr) << "frame " << frame;
    }
    EXPECT_LT(film::psnr(drawn.at(0), read.pictures.at(89)),
              film::psnr(drawn.at(89), read.pictures.at(89)))
        << "the last picture is nearer its own drawing than the first's";

    ASSERT_EQ(read.sample_rate, film::kSampleRate);
    EXPECT_LT(rms(read.left, 0.0, 1.4, read.sample_rate), kSilence) << "silent before the switch";
    EXPECT_GT(rms(read.left, 1.7, 2.9, read.sample_rate), kDroneAtLeast) << "the drone after it";
    std::filesystem::remove_all(folder);
}

// The film's time is the scenario's: the same scenario makes the same bytes.
TEST(Film, TheSameScenarioMakesTheSameFilm) {
    char folder[] = "/tmp/film-again-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string first = std::string(folder) + "/first.webm";
    const std::string second = std::string(folder) + "/second.webm";
    film_scenario(first, {});
    film_scenario(second, {});
    const std::string bytes = bytes_of(first);
    EXPECT_GT(bytes.size(), 1000u);
    EXPECT_TRUE(bytes == bytes_of(second));
    std::filesystem::remove_all(folder);
}

}  // namespace
