// The views screens ask for, without a socket: the view socket's address
// read (sizes rounded and capped, every bad one refused with its reason),
// the gauges laid out on a view's canvas, and the registry that lets
// screens share a view, draws at most sixteen and gives a further screen
// the nearest.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/live/view_layout.h"
#include "tools/live/view_registry.h"
#include "tools/live/view_request.h"

namespace {

// Three gauges of the twin panel as it places them.
run::PanelFacts three_gauges() {
    // The tests refer to gauges by their index in this list: 0 is the tachometer, 1 cabin_sound, 2
    // the fuel gauge. Reordering them breaks the expected lists below. The face is a gauge's own
    // pixel size and drawn is the size it takes on the panel, so the fuel gauge's 288 x 426 face
    // is shown at 150 x 222.
    return run::PanelFacts{.size = {1185, 420},
                           .gauges = {run::GaugeFacts{.module = "tachometer",
                                                      .name = "Tachometer_Gauge",
                                                      .x = 450,
                                                      .y = 20,
                                                      .drawn = {155, 155},
                                                      .face = {302, 302}},
                                      run::GaugeFacts{.module = "cabin_sound",
                                                      .name = "Jukebox_Sound",
                                                      .x = 190,
                                                      .y = 262,
                                                      .drawn = {29, 47},
                                                      .face = {29, 47}},
                                      run::GaugeFacts{.module = "fuel_gauge",
                                                      .name = "Fuel_Gauge",
                                                      .x = 880,
                                                      .y = 20,
                                                      .drawn = {150, 222},
                                                      .face = {288, 426}}},
                           .tokens = {}};
}

// For queries that should be good. A refusal fails the test with its reason, and a default request
// is returned so that the test goes on without reading an empty optional.
live::ViewRequest request(const std::string& query) {
    std::string error;
    const auto read = live::parse_view_request(query, three_gauges(), error);
    EXPECT_TRUE(read) << query << ": " << error;
    return read.value_or(live::ViewRequest{});
}

TEST(ViewRequests, SizesAreRoundedToSixteenAndCapped) {
    struct Row {
        long long asked;
        int side;
    };
    // Sides go to the nearest multiple of 16, halves upwards: 23 gives 16 and 24 gives 32. The
    // least is 16, so 1 does not become 0. 4104 would round up to 4112 and is held at 4096. The
    // last row is the largest long long, where adding 8 before capping would overflow.
    for (const Row row : {Row{1, 16}, Row{8, 16}, Row{23, 16}, Row{24, 32}, Row{512, 512},
                          Row{1170, 1168}, Row{2532, 2528}, Row{4096, 4096}, Row{4104, 4096},
                          Row{100000, 4096}, Row{9223372036854775807LL, 4096}}) {
        EXPECT_EQ(live::rounded_view_side(row.asked), row.side) << row.asked;
    }
    // Each side is rounded and capped by itself, whatever the gauge's proportions: 1170 goes down
    // to 1168 while 5000 stops at 4096.
    const live::ViewRequest fuel = request("gauges=fuel_gauge&width=1170&height=5000");
    EXPECT_EQ(fuel.gauges, std::vector<std::size_t>{2});
    EXPECT_EQ(fuel.size, (host::Size{1168, 4096}));
}

TEST(ViewRequests, TheAddressNamesGaugesAndASize) {
    // An empty query is a good one: the whole panel at its own size. Only a query naming gauges
    // must give a size.
    EXPECT_TRUE(request("").whole_panel());
    EXPECT_TRUE(request("").own_size());
    const live::ViewRequest panel = request("width=1920&height=1080");
    EXPECT_TRUE(panel.whole_panel());
    // 1080 is 67.5 times 16, so it rounds up to 68 times 16, which is 1088.
    EXPECT_EQ(panel.size, (host::Size{1920, 1088}));
    // As a browser escapes a list, and `gauge` for one.
    EXPECT_EQ(request("gauges=fuel_gauge%2Ctachometer&width=64&height=64").gauges,
              (std::vector<std::size_t>{2, 0}));
    // The parameters may come in any order. In the list above, the order of the names is kept:
    // fuel gauge first gives {2, 0}, not the panel's order.
    EXPECT_EQ(request("height=64&gauge=cabin_sound&width=64").gauges, std::vector<std::size_t>{1});
}

TEST(ViewRequests, BadAddressesAreRefusedWithTheirReason) {
    // The error is a part of the expected text, so the wording around it may change without
    // breaking a row.
    struct Row {
        const char* query;
        const char* error;
    };
    // An empty gauges= is an unknown gauge with an empty name, not the whole panel. The twenty
    // nines do not fit a 64-bit integer and must be refused rather than wrapped or capped, unlike
    // 100000, which is capped. A lone & gives a parameter with an empty name.
    const Row rows[] = {
        {"gauges=fuel_gauge", "needs its width and height"},
        {"width=100", "needs both width and height"},
        {"gauges=altimeter&width=9&height=9", "the panel has no gauge 'altimeter'"},
        {"gauges=fuel_gauge,fuel_gauge&width=9&height=9", "shows fuel_gauge once"},
        {"gauges=&width=9&height=9", "the panel has no gauge ''"},
        {"gauges=fuel_gauge&gauge=tachometer&width=9&height=9", "names its gauges once"},
        {"width=0&height=9", "width must be a whole number of pixels from 1"},
        {"width=-16&height=9", "width must be a whole number"},
        {"width=1e3&height=9", "width must be a whole number"},
        {"width=9&height=", "height must be a whole number"},
        {"width=99999999999999999999&height=9", "width must be a whole number"},
        {"width=9&height=9&width=9", "gives its width once"},
        {"scale=2", "not 'scale'"},
        {"gauges=fuel%2", "not well escaped"},
        {"gauges=fuel%zz", "not well escaped"},
        {"&", "not ''"},
    };
    for (const Row& row : rows) {
        // A fresh string for each row, so that a reason left by the row before cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(live::parse_view_request(row.query, three_gauges(), error)) << row.query;
        EXPECT_NE(error.find(row.error), std::string::npos) << row.query << " gave: " << error;
    }
}

TEST(ViewLayouts, OneGaugeIsItsFaceAtTheScaleThatFits) {
    const live::ViewLayout layout =
        live::lay_out_view(three_gauges(), request("gauges=fuel_gauge&width=512&height=512"));
    // 426 face pixels high fill the 512: the picture `gaugeview render --scale` draws.
    const double scale = 512.0 / 426.0;
    // The height is the tighter side: 512 / 426 is about 1.202 against 512 / 288, about 1.778. The
    // width follows as 288 * 1.202 = 346.1, rounded to 346, so the canvas is cut to the gauge and
    // has no empty border.
    EXPECT_EQ(layout.canvas, (host::Size{static_cast<int>(std::round(288 * scale)), 512}));
    ASSERT_EQ(layout.places.size(), 1u);
    // The scale comes from the height asked, not from the rounded canvas: 346 / 288 would give
    // 1.2014 instead of 1.2019. Both directions share it, so the face is not stretched.
    EXPECT_EQ(layout.places[0].placement,
              (host::Placement{.x = 0.0, .y = 0.0, .scale_x = scale, .scale_y = scale}));
    EXPECT_EQ(layout.places[0].drawn, layout.canvas);
}

TEST(ViewLayouts, ThePanelIsPlacedAsThePanelPlacesItAtAScale) {
    const live::ViewLayout own = live::lay_out_view(three_gauges(), request(""));
    EXPECT_EQ(own.canvas, (host::Size{1185, 420}));
    // At the panel's own size each direction has its own scale, because the panel's whole-pixel
    // sizes do not keep the face's proportions exactly: 150 / 288 is 0.5208 and 222 / 426 is
    // 0.5211.
    EXPECT_EQ(own.places[2].placement,
              (host::Placement{
                  .x = 880.0, .y = 20.0, .scale_x = 150.0 / 288.0, .scale_y = 222.0 / 426.0}));
    // 2370 rounds to 2368, so the scale is 2368 / 1185, about 1.998, and not quite 2. The height
    // of 2000 would allow 4.76 and does not limit it; 420 * 1.998 = 839.3 gives the canvas height
    // of 839.
    const live::ViewLayout twice =
        live::lay_out_view(three_gauges(), request("width=2370&height=2000"));
    EXPECT_EQ(twice.canvas, (host::Size{2368, 839}));  // 2368 / 1185 of the panel
    const double scale = 2368.0 / 1185.0;
    EXPECT_DOUBLE_EQ(twice.places[2].placement.x, 880.0 * scale);
    // Positions stay fractional while drawn sizes are whole pixels: 299.7 becomes 300 and 443.6
    // becomes 444.
    EXPECT_EQ(twice.places[2].drawn, (host::Size{static_cast<int>(std::lround(150 * scale)),
                                                 static_cast<int>(std::lround(222 * scale))}));
}

TEST(ViewLayouts, SeveralGaugesGoInRowsThatDrawThemLargest) {
    // Wide: one row; tall: one column. Never beyond the size asked, no two overlapping.
    for (const char* query : {"gauges=tachometer,fuel_gauge,cabin_sound&width=1600&height=400",
                              "gauges=tachometer,fuel_gauge,cabin_sound&width=400&height=1600"}) {
        // 1600 and 400 are multiples of 16 already, so the size asked reaches the layout
        // unchanged.
        const live::ViewRequest asked = request(query);
        const live::ViewLayout layout = live::lay_out_view(three_gauges(), asked);
        EXPECT_LE(layout.canvas.width, asked.size.width) << query;
        EXPECT_LE(layout.canvas.height, asked.size.height) << query;
        // At least one side must be filled; a layout leaving room both ways could have been drawn
        // larger.
        EXPECT_TRUE(layout.canvas.width == asked.size.width ||
                    layout.canvas.height == asked.size.height)
            << query;
        ASSERT_EQ(layout.places.size(), 3u);
        for (std::size_t a = 0; a < 3; ++a) {
            const live::ViewPlace& one = layout.places[a];
            // Places follow the order of the request, not of the panel: here gauges 0, 2 and 1.
            EXPECT_EQ(one.gauge, asked.gauges[a]);
            EXPECT_GE(one.placement.x, 0.0);
            // The spare pixel allows for a fractional position added to a size rounded to whole
            // pixels.
            EXPECT_LE(one.placement.x + one.drawn.width, layout.canvas.width + 1.0);
            EXPECT_LE(one.placement.y + one.drawn.height, layout.canvas.height + 1.0);
            // Starting at a + 1 compares each pair once.
            for (std::size_t b = a + 1; b < 3; ++b) {
                const live::ViewPlace& other = layout.places[b];
                // Two rectangles are apart if one ends before the other begins in either
                // direction. Touching edges count as apart, but there is no spare pixel here.
                const bool apart = one.placement.x + one.drawn.width <= other.placement.x ||
                                   other.placement.x + other.drawn.width <= one.placement.x ||
                                   one.placement.y + one.drawn.height <= other.placement.y ||
                                   other.placement.y + other.drawn.height <= one.placement.y;
                EXPECT_TRUE(apart) << query << ": " << a << " and " << b;
            }
        }
        // The tachometer keeps its proportions and its size against the fuel gauge's.
        EXPECT_NEAR(
            static_cast<double>(layout.places[0].drawn.width) / layout.places[1].drawn.width,
            155.0 / 150.0, 0.02);
    }
    // On the panel the tachometer is 155 high and the fuel gauge 222, so aligning their tops would
    // put the middles 33.5 panel pixels apart, far beyond the tolerance of 2.
    const live::ViewLayout wide = live::lay_out_view(
        three_gauges(), request("gauges=tachometer,fuel_gauge,cabin_sound&width=1600&height=400"));
    // In a row, each gauge in the middle of the row's height.
    EXPECT_NEAR(wide.places[0].placement.y + wide.places[0].drawn.height / 2.0,
                wide.places[1].placement.y + wide.places[1].drawn.height / 2.0, 2.0);
}

TEST(ViewRegistry, ScreensShareAViewAndItGoesWithTheLast) {
    live::ViewRegistry views;
    std::string error;
    const auto first = views.join(request("gauges=fuel_gauge&width=512&height=512"), 1, error);
    // 505 and 519 both round to 512, so the second screen asks for the same view as the first.
    const auto second = views.join(request("gauges=fuel_gauge&width=505&height=519"), 1, error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_EQ(first->id, second->id);
    EXPECT_EQ(first->board, second->board);
    EXPECT_FALSE(second->nearest);
    // The caller keeps the number of the last change it has seen. The first call hands over the
    // list and moves the number on, which is why the same call yields nothing afterwards.
    std::uint64_t seen = 0;
    const auto wanted = views.wanted(seen);
    ASSERT_TRUE(wanted);
    EXPECT_EQ(wanted->size(), 1u);
    EXPECT_FALSE(views.wanted(seen));  // nothing new since
    // Both screens hold the same id, so a view is kept by the number of its screens: the first
    // leave must not drop it, the second must.
    views.leave(first->id);
    EXPECT_TRUE(views.drawn(first->id));
    views.leave(second->id);
    EXPECT_FALSE(views.drawn(first->id));
    // The last leave counts as a change, and the answer is an empty list rather than no answer;
    // otherwise the drawing side would not learn that it can stop.
    EXPECT_EQ(views.wanted(seen)->size(), 0u);
}

TEST(ViewRegistry, SixteenAreDrawnAndAFurtherScreenGetsTheNearest) {
    live::ViewRegistry views;
    std::string error;
    for (int i = 0; i < 16; ++i) {
        // The sides run from 256 to 1216 in steps of 64, multiples of 16 that rounding leaves
        // distinct, so sixteen separate views are made.
        const int side = 256 + 64 * i;
        const std::string query =
            "gauges=fuel_gauge&width=" + std::to_string(side) + "&height=" + std::to_string(side);
        ASSERT_TRUE(views.join(request(query), 1, error)) << error;
    }
    EXPECT_EQ(views.count(), 16u);
    // The request rounds to 704 x 688, which is not among the sixteen; the view of 704 x 704 (i =
    // 7) is the nearest. The screen joins it and the count stays at 16.
    const auto seventeenth =
        views.join(request("gauges=fuel_gauge&width=700&height=690"), 1, error);
    ASSERT_TRUE(seventeenth) << error;
    EXPECT_TRUE(seventeenth->nearest);
    EXPECT_EQ(seventeenth->drawn.size, (host::Size{704, 704}));
    EXPECT_EQ(views.count(), 16u);
    // None of the sixteen shows the tachometer.
    EXPECT_FALSE(views.join(request("gauges=tachometer&width=700&height=700"), 1, error));
    EXPECT_NE(error.find("16 views are drawn already"), std::string::npos) << error;
}

TEST(ViewRegistry, ThePixelsDrawnAtOnceAreBounded) {
    // Here the second limit acts long before the sixteen views: each view costs 600 and the bound
    // is 1000. The first fits; the second would make 1200, so its screen is given the first view
    // although the size differs.
    live::ViewRegistry views(16, 1000);
    std::string error;
    ASSERT_TRUE(views.join(request("gauges=fuel_gauge&width=16&height=16"), 600, error));
    const auto over = views.join(request("gauges=fuel_gauge&width=32&height=32"), 600, error);
    ASSERT_TRUE(over);
    EXPECT_TRUE(over->nearest);
    EXPECT_EQ(views.count(), 1u);
}

}  // namespace
