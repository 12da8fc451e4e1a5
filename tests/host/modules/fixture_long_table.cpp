// A test gauge whose needle's table claims more rows than the host reads:
// the rows the host reads turn the needle through the four quarters for the
// values 0 to 3, over and over; the rows past them put the values 10 to 13
// on the diagonals, where the host never draws them (it draws a value past
// its rows at the row nearest in value).
#include <cstddef>

#include "frame/elements.h"
#include "frame/gauge_frame.h"

namespace {

enum Bitmap : std::uint32_t { kFace = 1000, kNeedle = 3000 };
constexpr std::uint32_t kToken = 9301;

// The rows the host reads of any table (host::kMaxTableRows), and the rows
// past them.
constexpr std::size_t kRowsTheHostReads = 4096;
constexpr std::size_t kRowsPastThem = 4;
constexpr double kFirstValuePastThem = 10.0;

constexpr PIXPOINT kCentre = {50, 50};
// Clockwise from the right.
constexpr PIXPOINT kQuarters[] = {{90, 50}, {50, 90}, {10, 50}, {50, 10}};
constexpr PIXPOINT kDiagonals[] = {{78, 78}, {22, 78}, {22, 22}, {78, 22}};
constexpr std::size_t kQuarterCount = sizeof(kQuarters) / sizeof(kQuarters[0]);

struct LongTable {
    NONLINEARITY rows[kRowsTheHostReads + kRowsPastThem];
};

constexpr LongTable make_long_table() {
    LongTable table{};
    for (std::size_t i = 0; i < kRowsTheHostReads; ++i) {
        table.rows[i] = {.face_point = kQuarters[i % kQuarterCount],
                         .value = static_cast<double>(i % kQuarterCount)};
    }
    for (std::size_t i = 0; i < kRowsPastThem; ++i) {
        table.rows[kRowsTheHostReads + i] = {.face_point = kDiagonals[i],
                                             .value = kFirstValuePastThem + i};
    }
    return table;
}

constinit LongTable long_table = make_long_table();

constinit ELEMENT_NEEDLE needle = frame::make_needle({
    .bitmap_id = kNeedle,
    .position = kCentre,
    .pivot = {0, 2},
    .needle_tip = {41, 2},
    .token = kToken,
    .callback = nullptr,
    .table = long_table.rows,
    .max_degrees_per_second = 0,
});

ELEMENT_HEADER* face_list[] = {&needle.header, nullptr};

constinit ELEMENT_STATIC_IMAGE face = frame::make_face(kFace, face_list);

ELEMENT_HEADER* head_element = &face.header;

}  // namespace

constinit GAUGEHDR gauge_header =
    frame::make_gauge_header("Fixture_Long_Table_Gauge", &head_element);

constinit const frame::GaugeModule gauge_module = {.head_element = &head_element};
