// The line docs/adding-a-gauge.md gives for putting its example gauge on the
// twin panel, read from the guide itself so that the line a reader copies is
// the line checked: the panel reads it, its key is the one after the panel's
// last, and its box lies inside the window and overlaps no other gauge's box.
// Once the guide has been followed the panel holds the line too; the line is
// then left out of the gauges it is held against.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "host/bitmaps/rect.h"
#include "host/panels/panel.h"
#include "host/panels/panel_config.h"
#include "tests/drawing/panel_scenes.h"

namespace {

// The guide's panel lines: "gaugeNN=..." set in as code.
std::vector<std::string> panel_lines_of(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    const std::regex panel_line(R"(^\s+(gauge\d+=.*\S)\s*$)", std::regex::icase);
    std::vector<std::string> lines;
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_match(line, match, panel_line)) lines.push_back(match[1]);
    }
    return lines;
}

// 14 of "gauge14"; -1 when the key has no number.
int key_number(const std::string& key) {
    const std::regex numbered(R"(gauge(\d+))");
    std::smatch match;
    return std::regex_match(key, match, numbered) ? std::stoi(match[1]) : -1;
}

std::string key_of_number(int number) {
    char key[32];
    std::snprintf(key, sizeof key, "gauge%02d", number);
    return key;
}

host::Rect box_at(int x, int y, int width, int height) {
    return {.left = x, .top = y, .right = x + width, .bottom = y + height};
}

TEST(GuidePanelLine, FitsTheTwinPanelBesideItsGauges) {
    const std::vector<std::string> lines = panel_lines_of(ADDING_A_GAUGE_GUIDE);
    ASSERT_EQ(lines.size(), 1u) << "the guide gives one panel line";
    const std::string& text = lines.front();
    const host::PanelConfig read =
        host::parse_panel_config("[Window00]\n" + text + "\n", "the guide's panel line");
    const host::PanelGauge& line = read.windows.front().gauges.front();
    ASSERT_TRUE(line.height) << text
                             << ": the line gives the height too, so that its box is known "
                                "before its gauge is built";
    const host::Rect guide_box = box_at(line.x, line.y, line.width, *line.height);

    const host::PanelConfig config = host::read_panel_config(frame_tests::twin_panel_config());
    host::Panel panel(config.windows.front(), "panel.cfg", frame_tests::module_folder());
    panel.start();
    const host::Rect window = box_at(0, 0, panel.size().width, panel.size().height);
    EXPECT_EQ(host::intersection(guide_box, window), guide_box) << text << ": outside the window";
    int last_key = -1;
    for (const host::PanelMember& member : panel.members()) {
        const host::PanelGauge& other = member.config;
        if (other.module == line.module) continue;
        last_key = std::max(last_key, key_number(other.key));
        EXPECT_FALSE(host::overlap(
            guide_box, box_at(other.x, other.y, member.drawn.width, member.drawn.height)))
            << text << ": overlaps " << other.key << " (" << other.module << ")";
    }
    EXPECT_EQ(line.key, key_of_number(last_key + 1)) << text << ": the key after the panel's last";
}

}  // namespace
