// gaugeview run as a user runs it, its picture read back and held against
// the host's own drawing of the state that was asked for: the size the
// scale gives, the variables set, the clicks made, the lighting. Each case
// also differs from the picture without its options, so an option that is
// ignored fails.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/gauge/gauge.h"
#include "host/panels/panel.h"
#include "host/panels/panel_config.h"
#include "host/panels/png_file.h"
#include "host/variables/variable_store.h"
#include "tests/support/deliverables.h"

namespace {

namespace fs = std::filesystem;

// Runs gaugeview with these arguments; its exit status.
int run_gaugeview(const std::vector<std::string>& arguments) {
    std::vector<char*> argv{const_cast<char*>(GAUGEVIEW)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execv(GAUGEVIEW, argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The variables at their cruise values, then these settings.
void set_variables(const std::vector<std::string>& settings) {
    host::variables().reset();
    for (const std::string& setting : settings) host::apply_setting(host::variables(), setting);
}

struct Click {
    int x;
    int y;
};

// What gaugeview render draws for a gauge, drawn by the host directly.
host::Canvas host_render(const std::string& deliverable, const std::vector<std::string>& settings,
                         const std::vector<Click>& clicks, double scale, host::Lighting lighting) {
    set_variables(settings);
    auto gauge = host::Gauge::open(gauge_tests::module_path(deliverable));
    gauge->install();
    gauge->initialize();
    gauge->settle();
    const host::Placement placement{.x = 0.0, .y = 0.0, .scale_x = scale, .scale_y = scale};
    for (const Click& click : clicks) {
        gauge->click(click.x, click.y, placement);
        gauge->settle();
    }
    const host::Size face = gauge->face_size();
    host::Canvas canvas(static_cast<int>(std::lround(face.width * scale)),
                        static_cast<int>(std::lround(face.height * scale)));
    gauge->generate();
    gauge->draw(canvas, placement, lighting);
    gauge.reset();
    host::variables().reset();
    return canvas;
}

// What gaugeview panel draws for the twin panel, drawn by the host directly.
host::Canvas host_panel(const std::vector<std::string>& settings, double scale,
                        host::Lighting lighting) {
    set_variables(settings);
    const host::PanelConfig config = host::read_panel_config(TWIN_PANEL_CONFIG);
    host::Panel panel(config.windows.front(), TWIN_PANEL_CONFIG,
                      fs::path(gauge_tests::module_path("tachometer")).parent_path().string());
    panel.start();
    host::Canvas canvas = panel.draw(lighting, scale);
    host::variables().reset();
    return canvas;
}

bool same_picture(const host::Canvas& a, const host::Canvas& b) {
    return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

struct PictureCase {
    const char* name;
    std::vector<std::string> arguments;  // without -o
    // The picture's size the options ask for; a panel's is its drawing's.
    int width;
    int height;
    // The host's drawing of what the options ask for, and of the same
    // without them (cruise values, no clicks, scale 1, by day).
    std::function<host::Canvas()> asked;
    std::function<host::Canvas()> without_options;
};

void PrintTo(const PictureCase& picture_case, std::ostream* out) {
    *out << picture_case.name;
}

const std::vector<std::string> kTachometerSettings = {"engine1_tachometer=9000", "170=3000"};

std::vector<PictureCase> picture_cases() {
    return {
        {.name = "render_set_scale_night",
         .arguments = {"render", "tachometer", "--set", kTachometerSettings[0], "--set",
                       kTachometerSettings[1], "--scale", "0.5", "--night"},
         .width = 151,
         .height = 151,
         .asked =
             [] {
                 return host_render("tachometer", kTachometerSettings, {}, 0.5,
                                    host::Lighting::night);
             },
         .without_options =
             [] { return host_render("tachometer", {}, {}, 0.5, host::Lighting::day); }},
        {.name = "render_click",
         .arguments = {"render", "cabin_sound", "--click", "14,23"},
         .width = 29,
         .height = 47,
         .asked =
             [] {
                 return host_render("cabin_sound", {}, {{14, 23}}, 1.0, host::Lighting::day);
             },
         .without_options =
             [] { return host_render("cabin_sound", {}, {}, 1.0, host::Lighting::day); }},
        {.name = "panel_set_scale_night",
         .arguments = {"panel", TWIN_PANEL_CONFIG, "--set", kTachometerSettings[0], "--scale",
                       "0.25", "--night"},
         .width = 0,
         .height = 0,
         .asked = [] { return host_panel({kTachometerSettings[0]}, 0.25, host::Lighting::night); },
         .without_options = [] { return host_panel({}, 0.25, host::Lighting::day); }},
    };
}

class GaugeviewPicture : public testing::TestWithParam<PictureCase> {
  protected:
    void SetUp() override {
        char folder[] = "/tmp/gaugeview-picture-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        folder_ = folder;
    }
    void TearDown() override {
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    fs::path folder_;
};

TEST_P(GaugeviewPicture, IsTheHostsDrawingOfWhatWasAsked) {
    const PictureCase& picture_case = GetParam();
    const std::string output = (folder_ / "picture.png").string();
    std::vector<std::string> arguments = picture_case.arguments;
    arguments.insert(arguments.end(), {"-o", output});
    ASSERT_EQ(run_gaugeview(arguments), 0);

    const host::Canvas written = host::read_png(output);
    const host::Canvas asked = picture_case.asked();
    if (picture_case.width > 0) {
        EXPECT_EQ(written.width, picture_case.width);
        EXPECT_EQ(written.height, picture_case.height);
    }
    EXPECT_TRUE(same_picture(written, asked)) << "not the host's drawing of what was asked";
    EXPECT_FALSE(same_picture(asked, picture_case.without_options()))
        << "the options change nothing here, so the case proves nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, GaugeviewPicture, testing::ValuesIn(picture_cases()),
                         [](const testing::TestParamInfo<PictureCase>& info) {
                             return std::string(info.param.name);
                         });

// A scale that is not a whole number of pixels rounds the picture's size.
TEST(GaugeviewPictureSize, FollowsTheScale) {
    char folder[] = "/tmp/gaugeview-size-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string output = std::string(folder) + "/picture.png";
    for (const auto& [scale, side] : {std::pair{"1", 302}, {"2", 604}, {"0.33", 100}}) {
        ASSERT_EQ(run_gaugeview({"render", "tachometer", "--scale", scale, "-o", output}), 0);
        const host::Canvas written = host::read_png(output);
        EXPECT_EQ(written.width, side) << "scale " << scale;
        EXPECT_EQ(written.height, side) << "scale " << scale;
    }
    std::error_code error;
    fs::remove_all(folder, error);
}

}  // namespace
