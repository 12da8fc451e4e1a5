// Panel configurations: a good file read field by field, a table of bad
// lines with the errors they get, a panel drawn, its modules found, and
// the modules it cannot use.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "host/host_error.h"
#include "host/panels/panel.h"
#include "host/panels/panel_config.h"
#include "tests/host/host_test_support.h"

namespace {

using host_test::colour_at;
using host_test::HostTest;
using host_test::opaque;
using host_test::test_module;

// The text mixes the forms the parser has to accept: keys and section names in either case, blanks
// around the separators, a carriage return, and comments begun by a semicolon or by two slashes.
TEST(PanelConfig, ReadsEveryFieldOfAGoodFile) {
    const auto config = host::parse_panel_config(
        "; a twin's panel\n"
        "[Window Titles]\n"
        "Window00=Main panel\n"
        "\n"
        "[Window00]\n"
        "size_mm=640, 400\n"
        "background_color=10,20,30\n"
        "ident=MAIN_PANEL\n"
        "  gauge00=tachometer!Tachometer_Gauge, 20, 30, 150   ; left\n"
        "Gauge01 = oil_temp ! Oil_Temperature_Gauge , -5 , 0 , 120 , 138\r\n"
        "[window01]\n"
        "gauge00=rmi!RMI,0,0,100 // a trailing comment\n"
        "  // a comment line\n"
        "gauge01=dir//rmi.so!RMI, -16384, 16384, 16384 ; \"//\" only after a blank\n",
        "panel.cfg");
    // Two windows from three sections: [Window Titles] begins like a window section but has no
    // number, so it only earns a warning.
    ASSERT_EQ(config.windows.size(), 2u);
    const host::PanelWindow& main = config.windows[0];
    EXPECT_EQ(main.section, "Window00");
    EXPECT_EQ(main.size, (host::Size{.width = 640, .height = 400}));
    ASSERT_TRUE(main.background);
    EXPECT_EQ(*main.background, (host::Rgb{10, 20, 30}));
    ASSERT_EQ(main.gauges.size(), 2u);
    const host::PanelGauge& tachometer = main.gauges[0];
    // Lines are counted from 1 and include comments and blank lines, so that an error can point to
    // the place in the file.
    EXPECT_EQ(tachometer.line, 9);
    EXPECT_EQ(tachometer.module, "tachometer");
    EXPECT_EQ(tachometer.gauge_name, "Tachometer_Gauge");
    EXPECT_EQ(tachometer.x, 20);
    EXPECT_EQ(tachometer.y, 30);
    EXPECT_EQ(tachometer.width, 150);
    // A height left out stays absent and does not become 0. The panel later works it out from the
    // face's proportions.
    EXPECT_EQ(tachometer.height, std::nullopt);
    // Written with a capital key, blanks around '!' and the commas, and a carriage return at the
    // end; none of that may reach the fields.
    const host::PanelGauge& oil = main.gauges[1];
    EXPECT_EQ(oil.line, 10);
    EXPECT_EQ(oil.module, "oil_temp");
    EXPECT_EQ(oil.gauge_name, "Oil_Temperature_Gauge");
    // The parser takes a negative place within its limits. It is the panel that refuses one, when
    // it starts.
    EXPECT_EQ(oil.x, -5);
    EXPECT_EQ(oil.height, 138);
    const host::PanelWindow& second = config.windows[1];
    ASSERT_EQ(second.gauges.size(), 2u);
    EXPECT_EQ(second.gauges[0].gauge_name, "RMI");
    EXPECT_EQ(second.gauges[0].width, 100);
    EXPECT_EQ(second.gauges[1].line, 14);
    // The double slash has no blank before it, so it belongs to the path and does not begin a
    // comment. The semicolon further on ends the line.
    EXPECT_EQ(second.gauges[1].module, "dir//rmi.so");
    // Both limits are themselves allowed: x may be -16384 and the width 16384. Their sum is 0, so
    // the check on x + width passes too.
    EXPECT_EQ(second.gauges[1].x, -16384);
    EXPECT_EQ(second.gauges[1].width, 16384);
    // Sections are found by number, whatever the case of their names.
    EXPECT_EQ(host::find_window(config, 0), &main);
    // Found by the number 1 although the section is written with a small w.
    EXPECT_EQ(host::find_window(config, 1), &second);
    EXPECT_EQ(host::find_window(config, 2), nullptr);
    // Unused sections and keys are reported in file order and do not stop the reading, unlike the
    // bad lines below.
    EXPECT_EQ(config.warnings, (std::vector<std::string>{
                                   "panel.cfg: line 3: section [Window Titles] is not used",
                                   "panel.cfg: line 8: key 'ident' in [Window00] is not used"}));
}

// One line that must be refused, with the message expected after the file name and line number.
// Only the line is printed when a case fails.
struct BadLine {
    const char* line;
    const char* error;
    friend std::ostream& operator<<(std::ostream& out, const BadLine& c) { return out << c.line; }
};

// Each line goes on line 3 of "[Window00]\ngauge00=a!B, 0, 0, 10\n<line>\n".
const BadLine kBadLines[] = {
    {.line = "gauge01=tachometer Tachometer_Gauge, 0, 0, 10",
     .error = "expected module!Gauge_Name, x, y, width[, height], "
              "got 'tachometer Tachometer_Gauge, 0, 0, 10'"},
    {.line = "gauge01=tachometer!Tachometer_Gauge, 0, 0",
     .error = "expected module!Gauge_Name, x, y, width[, height], "
              "got 'tachometer!Tachometer_Gauge, 0, 0'"},
    {.line = "gauge01=t!T, 0, 0, 10, 10, 10",
     .error = "expected module!Gauge_Name, x, y, width[, height], got "
              "'t!T, 0, 0, 10, 10, 10'"},
    {.line = "gauge01=!Tachometer_Gauge, 0, 0, 10", .error = "the module name before '!' is empty"},
    {.line = "gauge01=tachometer!, 0, 0, 10", .error = "the gauge name after '!' is empty"},
    {.line = "gauge01=t!T, ten, 0, 10", .error = "bad number 'ten' for x"},
    {.line = "gauge01=t!T, 0, 1.5, 10", .error = "bad number '1.5' for y"},
    {.line = "gauge01=t!T, 0, 0, 0", .error = "width must be positive, got 0"},
    {.line = "gauge01=t!T, 0, 0, 10, -4", .error = "height must be positive, got -4"},
    {.line = "gauge00=t!T, 0, 0, 10",
     .error = "gauge00 is given twice in [Window00] (first on line 2)"},
    {.line = "gaugeXY=t!T, 0, 0, 10", .error = "'gaugexy' is not a gaugeNN key"},
    {.line = "size_mm=640", .error = "expected size_mm=width,height, got '640'"},
    {.line = "size_mm=640,wide", .error = "bad number 'wide' for the window height"},
    {.line = "background_color=0,0,300", .error = "colour channel 300 is not 0 to 255"},
    {.line = "a line without an equals sign", .error = "not a [section] or key=value line"},
    {.line = "[Views]\ngauge01=t!T, 0, 0, 10", .error = "gauge01 outside a [WindowNN] section"},
    // Sizes and places within the largest panel, checked before anything is drawn.
    {.line = "size_mm=100000,100000",
     .error = "the window width 100000 is larger than a panel (16384 pixels)"},
    {.line = "size_mm=640,16385",
     .error = "the window height 16385 is larger than a panel (16384 pixels)"},
    {.line = "gauge01=t!T, 0, 0, 100000",
     .error = "width 100000 is larger than a panel (16384 pixels)"},
    {.line = "gauge01=t!T, 0, 0, 10, 20000",
     .error = "height 20000 is larger than a panel (16384 pixels)"},
    {.line = "gauge01=t!T, 2000000000, 0, 10",
     .error = "x 2000000000 lies outside -16384 to 16384"},
    {.line = "gauge01=t!T, 0, -16385, 10", .error = "y -16385 lies outside -16384 to 16384"},
    {.line = "gauge01=t!T, 16000, 0, 1000",
     .error = "x + width 17000 is larger than a panel (16384 pixels)"},
    {.line = "gauge01=t!T, 0, 16000, 10, 1000",
     .error = "y + height 17000 is larger than a panel (16384 pixels)"},
    // A "//" after a blank ends the line.
    {.line = "gauge01=t!T, 0, 0 // , 10",
     .error = "expected module!Gauge_Name, x, y, width[, height], got 't!T, 0, 0'"},
};

class PanelConfigRefuses : public ::testing::TestWithParam<BadLine> {};

TEST_P(PanelConfigRefuses, TheLineWithItsNumber) {
    const BadLine& bad = GetParam();
    const std::string text = std::string("[Window00]\ngauge00=a!B, 0, 0, 10\n") + bad.line + "\n";
    const int line =
        3 + static_cast<int>(std::count(bad.line, bad.line + std::strlen(bad.line), '\n'));
    // Only host::Error is caught. An exception of another type leaves the test body and fails the
    // test.
    try {
        host::parse_panel_config(text, "panel.cfg");
        ADD_FAILURE() << "accepted: " << bad.line;
    } catch (const host::Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "panel.cfg: line " + std::to_string(line) + ": " + bad.error);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, PanelConfigRefuses, ::testing::ValuesIn(kBadLines));

TEST(PanelConfig, RefusesOverlongLinesEmptyPanelsAndMissingFiles) {
    // 21 characters of a good gauge line and 200 blanks make 221, over the limit of 199. The line
    // would be valid with its blanks cut off, so this shows that the length is checked before
    // trimming.
    const std::string long_line = "gauge01=t!T, 0, 0, 10" + std::string(200, ' ') + "\n";
    // Checks that there is an error at all; the try block after it looks only at the text and
    // would pass silently if nothing were thrown.
    EXPECT_THROW(host::parse_panel_config("[Window00]\n" + long_line, "p"), host::Error);
    try {
        host::parse_panel_config("[Window00]\n" + long_line, "p");
    } catch (const host::Error& error) {
        EXPECT_EQ(std::string(error.what()), "p: line 2: longer than 199 characters");
    }
    try {
        // The section is a good window with a size, but a file in which no window holds a gauge is
        // refused as a whole.
        host::parse_panel_config("[Window00]\nsize_mm=10,10\n", "p");
        ADD_FAILURE();
    } catch (const host::Error& error) {
        EXPECT_EQ(std::string(error.what()), "p: no [WindowNN] section names a gauge");
    }
    try {
        host::read_panel_config("/no/such/panel.cfg");
        ADD_FAILURE();
    } catch (const host::Error& error) {
        EXPECT_EQ(std::string(error.what()), "/no/such/panel.cfg: file not found");
    }
}

class PanelDrawing : public HostTest {};

TEST_F(PanelDrawing, PlacesEachGauge) {
    const std::string text =
        "[Window00]\nsize_mm=120,100\nbackground_color=0,0,90\n"
        "gauge00=" +
        test_module("fixture_elements") + "!Fixture_Elements_Gauge, 10, 12, 96\n";
    const auto config = host::parse_panel_config(text, "panel.cfg");
    // The gauge line names its module by a full path, so the folder of built modules given here is
    // not needed to find it.
    host::Panel panel(config.windows.at(0), "panel.cfg", HOST_TEST_MODULE_DIR);
    // Starting comes before drawing: it is the step that checks the gauge's drawn size against the
    // panel.
    panel.start();
    EXPECT_EQ(panel.warnings().size(), 0u);
    const host::Canvas canvas = panel.draw(host::Lighting::day);
    ASSERT_EQ(canvas.width, 120);
    ASSERT_EQ(canvas.height, 100);
    // 96 wide keeps the face's 48 x 40 proportions: 96 x 80 from (10, 12).
    EXPECT_EQ(colour_at(canvas, 5, 5), opaque(0, 0, 90));
    EXPECT_EQ(colour_at(canvas, 30, 30), opaque(200, 60, 40));
    // The gauge covers x from 10 to 105 and y from 12 to 91. This point lies just within the far
    // corner; the next two lie just past the right and the bottom edge.
    EXPECT_EQ(colour_at(canvas, 104, 90), opaque(200, 60, 40));
    EXPECT_EQ(colour_at(canvas, 107, 90), opaque(0, 0, 90));
    EXPECT_EQ(colour_at(canvas, 104, 93), opaque(0, 0, 90));
    // Two pixels into the gauge on both axes, which at double size is face pixel (1, 1). The
    // background has to show through it.
    EXPECT_EQ(colour_at(canvas, 12, 14), opaque(0, 0, 90)) << "the face's transparent corner";
}

// A module that is a path is taken from the panel file's folder; a bare
// deliverable name from the folder of built modules.
TEST_F(PanelDrawing, FindsModulePathsFromThePanelsFolder) {
    const std::string folder = HOST_TEST_MODULE_DIR;
    // Pairs of a panel file and a module path written in it. A bare file name ending in .so counts
    // as a path even without a slash, and the full path in the last pair ignores the panel file's
    // folder. The panel file need not exist, because its text is passed in directly.
    for (const auto& [panel_file, module] :
         {std::pair<std::string, std::string>{folder + "/panel.cfg", "fixture_elements.so"},
          {folder + "/panel.cfg", "./fixture_elements.so"},
          {folder + "/../panel.cfg", "modules/fixture_elements.so"},
          {folder + "/../panel.cfg", "../host/modules/fixture_elements.so"},
          {"elsewhere/panel.cfg", folder + "/fixture_elements.so"}}) {
        const auto config = host::parse_panel_config(
            "[Window00]\ngauge00=" + module + "!Fixture_Elements_Gauge, 0, 0, 48\n", panel_file);
        // The folder for built modules does not exist, so a module looked up there by mistake
        // could not be found.
        host::Panel panel(config.windows.at(0), panel_file, "/no/module/folder");
        panel.start();
        EXPECT_EQ(panel.size().width, 48) << panel_file << ": " << module;
    }
}

// Modules named on the command line stand side by side at their faces'
// sizes; the panel answers the mouse at its own pixels.
TEST_F(PanelDrawing, LaysBareModulesSideBySideAndAnswersTheMouse) {
    // The other way to make a panel: from module names alone, with no configuration. The panel
    // then chooses the places and sizes itself.
    host::Panel panel(std::vector<std::string>{"fixture_elements", "fixture_sprite"},
                      HOST_TEST_MODULE_DIR);
    panel.start();
    // Has to hold before the two references below are taken, which would otherwise index past the
    // end.
    ASSERT_EQ(panel.members().size(), 2u);
    const host::PanelMember& elements = panel.members()[0];
    const host::PanelMember& sprite = panel.members()[1];
    const host::Size sprite_face = sprite.gauge->face_size();
    // One gap stands before the first gauge, between the two and after the last. The second
    // therefore begins at the gap, 48 pixels of the first face and another gap.
    constexpr int kGap = host::kModuleSpacing;
    EXPECT_EQ(elements.config.x, kGap);
    EXPECT_EQ(elements.config.y, kGap);
    EXPECT_EQ(elements.drawn, (host::Size{48, 40}));
    EXPECT_EQ(sprite.config.x, kGap + 48 + kGap);
    EXPECT_EQ(sprite.drawn, sprite_face);
    // The width ends one gap after the last face. The height is that of the taller face with a gap
    // above and below it.
    EXPECT_EQ(panel.size(), (host::Size{sprite.config.x + sprite_face.width + kGap,
                                        kGap + std::max(40, sprite_face.height) + kGap}));
    EXPECT_EQ(panel.find_member("fixture_sprite"), 1u);

    // The left click area is (5, 4, 10, 6) of the face, under the tooltip.
    const host::PanelSpot on_click = panel.spot_at(kGap + 7, kGap + 6);
    EXPECT_EQ(on_click.gauge, 0);
    EXPECT_TRUE(on_click.hand);
    EXPECT_EQ(on_click.tooltip, "Tachometer");
    // Still on the first gauge but outside its click areas, so the gauge is reported without the
    // hand.
    const host::PanelSpot on_face = panel.spot_at(kGap + 30, kGap + 30);
    EXPECT_EQ(on_face.gauge, 0);
    EXPECT_FALSE(on_face.hand);
    // Half a gap in from the corner is ahead of every gauge; -1 stands for no gauge.
    EXPECT_EQ(panel.spot_at(kGap / 2, kGap / 2).gauge, -1) << "between the gauges";

    // A click uses the same panel pixels as spot_at. It tells which gauge was hit and, separately,
    // whether that gauge had a use for it.
    const host::PanelClick click = panel.click(kGap + 7, kGap + 6);
    EXPECT_EQ(click.gauge, 0);
    EXPECT_TRUE(click.taken);
    // A click on the bare face is not taken, just as no hand was shown there.
    EXPECT_FALSE(panel.click(kGap + 30, kGap + 30).taken);
    // Takes the member's index and a pixel of its own face, so the gap and the gauge's place on
    // the panel play no part.
    EXPECT_TRUE(panel.click_face(0, 16, 5)) << "the right click area, at face pixels";
    // The members are 0 and 1. An index past the end is answered with false and must not reach
    // into the list.
    EXPECT_FALSE(panel.click_face(2, 16, 5)) << "no such member";
}

TEST_F(PanelDrawing, RefusesABareModuleNamedTwice) {
    try {
        // The refusal comes from the constructor, before any start.
        host::Panel twice(std::vector<std::string>{"fixture_elements", "fixture_elements"},
                          HOST_TEST_MODULE_DIR);
        ADD_FAILURE() << "a module named twice was accepted";
    } catch (const host::Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "fixture_elements is named twice (a module shows its gauge once)");
    }
}

// A module that cannot be used stops the panel, naming its line: not
// there, not loadable, or used on an earlier line (a module's records
// exist once, so it shows its gauge once).
TEST_F(PanelDrawing, RefusesAModuleItCannotUseNamingTheLine) {
    const std::string elements = test_module("fixture_elements");
    const struct {
        std::string gauges;
        std::string error;
    } refused[] = {
        {"gauge00=no_such_module!Some_Gauge, 0, 0, 50\n",
         "panel.cfg: line 2: no module named 'no_such_module' in " HOST_TEST_MODULE_DIR},
        {"gauge00=fixture_elemnts!Fixture_Elements_Gauge, 0, 0, 50\n",
         "panel.cfg: line 2: no module named 'fixture_elemnts' in " HOST_TEST_MODULE_DIR
         " (did you mean fixture_elements?)"},
        {"gauge00=" + test_module("no_such_module") + "!Some_Gauge, 0, 0, 50\n",
         "panel.cfg: line 2: " + test_module("no_such_module") + ": file not found"},
        {"gauge00=" + elements + "!Fixture_Elements_Gauge, 0, 0, 50\n" +
             "gauge01=fixture_elements!Fixture_Elements_Gauge, 60, 0, 50\n",
         "panel.cfg: line 3: fixture_elements is used twice: first on line 2 (a module shows its "
         "gauge once)"},
        {"gauge00=" + test_module("probe_no_linkage") + "!Probe_Gauge, 0, 0, 50\n",
         "panel.cfg: line 2: " + test_module("probe_no_linkage") +
             ": not a gauge module: no Linkage export"},
    };
    for (const auto& row : refused) {
        // The parser must accept each of these texts, since it checks only the form of a line.
        // Whether the module can be used shows when the panel is made.
        const auto config = host::parse_panel_config("[Window00]\n" + row.gauges, "panel.cfg");
        try {
            // Throws in the constructor, unlike a gauge outside the panel, which is refused by
            // start().
            host::Panel panel(config.windows.at(0), "panel.cfg", HOST_TEST_MODULE_DIR);
            ADD_FAILURE() << "accepted: " << row.gauges;
        } catch (const host::Error& error) {
            EXPECT_EQ(std::string(error.what()), row.error);
        }
    }
}

// Every gauge of a panel file lies wholly within the panel: from 0,0, and
// within the window's size once its drawn size is known.
TEST_F(PanelDrawing, RefusesAGaugeOutsideThePanelNamingTheLine) {
    const std::string elements = test_module("fixture_elements") + "!Fixture_Elements_Gauge";
    // The first two rows start before 0, one of them without any window size. The last two reach
    // past 100: 60 + 48 is 108 across, and 70 + 31 is 101 down, a single pixel too far.
    const struct {
        std::string lines;
        std::string error;
    } refused[] = {
        {"gauge00=" + elements + ", -20, 10, 48\n",
         "panel.cfg: line 2: gauge00 at -20,10 lies outside the panel, which starts at 0,0"},
        {"size_mm=100,100\ngauge03=" + elements + ", 10, -1, 48\n",
         "panel.cfg: line 3: gauge03 at 10,-1 lies outside the panel, which starts at 0,0"},
        {"size_mm=100,100\ngauge01=" + elements + ", 60, 10, 48\n",
         "panel.cfg: line 3: gauge01 at 60,10, drawn 48 x 40, reaches past the panel's 100 x 100 "
         "(size_mm)"},
        {"size_mm=100,100\ngauge01=" + elements + ", 0, 70, 48, 31\n",
         "panel.cfg: line 3: gauge01 at 0,70, drawn 48 x 31, reaches past the panel's 100 x 100 "
         "(size_mm)"},
    };
    for (const auto& row : refused) {
        const auto config = host::parse_panel_config("[Window00]\n" + row.lines, "panel.cfg");
        // Stands outside the try block because making the panel has to succeed. The height is left
        // out in most rows and follows from the face, so the check waits for start().
        host::Panel panel(config.windows.at(0), "panel.cfg", HOST_TEST_MODULE_DIR);
        try {
            panel.start();
            ADD_FAILURE() << "accepted: " << row.lines;
        } catch (const host::Error& error) {
            EXPECT_EQ(std::string(error.what()), row.error);
        }
    }
    // At the very edges it fits.
    const auto config = host::parse_panel_config(
        "[Window00]\nsize_mm=100,100\ngauge00=" + elements + ", 52, 60, 48\n", "panel.cfg");
    // 52 + 48 and 60 + 40 both give exactly 100, so a gauge may touch the right and bottom edges
    // but not pass them.
    host::Panel panel(config.windows.at(0), "panel.cfg", HOST_TEST_MODULE_DIR);
    EXPECT_NO_THROW(panel.start());
}

// The module itself is found and loads; what fails is the gauge name, which has to match one that
// the module holds.
TEST_F(PanelDrawing, RefusesAGaugeNameTheModuleDoesNotHold) {
    const auto config = host::parse_panel_config(
        "[Window00]\ngauge00=" + test_module("fixture_elements") + "!Tachometer_Gauge, 0, 0, 50\n",
        "panel.cfg");
    try {
        host::Panel panel(config.windows.at(0), "panel.cfg", HOST_TEST_MODULE_DIR);
        ADD_FAILURE();
    } catch (const host::Error& error) {
        // Only two pieces of the message are looked for, the place in the file and the name not
        // found, so the wording around them may change without breaking the test.
        EXPECT_NE(std::string(error.what()).find("panel.cfg: line 2: "), std::string::npos);
        EXPECT_NE(std::string(error.what()).find("no gauge named \"Tachometer_Gauge\""),
                  std::string::npos);
    }
}

}  // namespace
