// Pictures of the dual tachometer: a black dial in hundreds of revolutions a
// minute from 0 to 45 with both engines' needles. The scale is laid out from
// the needles' own table, so each needle points at the painted mark for
// every reading.
#include <string>

#include "art/toolkit/art.h"
#include "frame/exports.h"
#include "gauges/dual_engine/dual_engine_art.h"

namespace {

using namespace art;

constexpr double kLowest = 0.0;
constexpr double kHighest = 4500.0;
constexpr double kMinorStep = 100.0;
constexpr double kMajorStep = 500.0;
constexpr double kRpmPerFigureUnit = 100.0;  // the figures are in hundreds

// Cruise and climb ranges, and the limit.
constexpr double kCruiseFrom = 2000.0;
constexpr double kCruiseTo = 3000.0;
constexpr double kClimbTo = 3800.0;
constexpr double kLimit = 4000.0;

void draw_scale(cairo_t* cr, const Scale& scale) {
    dual_engine_art::draw_range_bands(cr, scale, kCruiseFrom, kCruiseTo, kClimbTo);
    draw_marks(cr, scale, kLowest, kHighest, kMinorStep, dual_engine_art::kMinorMarks);
    draw_marks(cr, scale, kLowest, kHighest, kMajorStep, dual_engine_art::kMajorMarks);
    draw_mark(cr, scale, kLimit, dual_engine_art::kLimitMark);
    for (double value = kLowest; value <= kHighest; value += kMajorStep) {
        draw_figure(cr, scale, value, std::to_string(static_cast<int>(value / kRpmPerFigureUnit)),
                    dual_engine_art::kFigures);
    }
}

constexpr dual_engine_art::Reading kReadings[] = {
    {.name = "stopped", .engine1 = 0.0, .engine2 = 0.0},
    {.name = "cruise", .engine1 = 2350.0, .engine2 = 2400.0},
    {.name = "split", .engine1 = 3000.0, .engine2 = 1200.0},
    {.name = "full", .engine1 = 4500.0, .engine2 = 4500.0},
};

}  // namespace

int main(int argc, char** argv) {
    return dual_engine_art::write_gauge(argc, argv, Linkage, draw_scale,
                                        {.name = "RPM", .units = "HUNDREDS"}, kReadings);
}
