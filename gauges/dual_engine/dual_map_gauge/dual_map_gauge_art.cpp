// Pictures of the dual manifold-pressure gauge: a black dial in inches of
// mercury from 10 to 75 with both engines' needles. The scale is laid out
// from the needles' own table, so each needle points at the painted mark for
// every reading.
#include <string>

#include "art/toolkit/art.h"
#include "frame/exports.h"
#include "gauges/dual_engine/dual_engine_art.h"

namespace {

using namespace art;

constexpr double kLowest = 10.0;
constexpr double kHighest = 75.0;
constexpr double kMinorStep = 1.0;
constexpr double kMiddleStep = 5.0;
constexpr double kFigureStep = 10.0;

// Normal cruise and take-off ranges, and the take-off limit.
constexpr double kCruiseFrom = 20.0;
constexpr double kCruiseTo = 35.0;
constexpr double kTakeOffTo = 49.0;
constexpr double kLimit = 49.0;

// Major marks and figures every 10 up to 70, then at the scale's end, 75.
void draw_scale(cairo_t* cr, const Scale& scale) {
    dual_engine_art::draw_range_bands(cr, scale, kCruiseFrom, kCruiseTo, kTakeOffTo);
    draw_marks(cr, scale, kLowest, kHighest, kMinorStep, dual_engine_art::kMinorMarks);
    draw_marks(cr, scale, kLowest, kHighest, kMiddleStep, dual_engine_art::kMiddleMarks);
    draw_marks(cr, scale, kLowest, kHighest - kMiddleStep, kFigureStep,
               dual_engine_art::kMajorMarks);
    draw_mark(cr, scale, kHighest, dual_engine_art::kMajorMarks);
    draw_mark(cr, scale, kLimit, dual_engine_art::kLimitMark);
    for (double value = kLowest; value < kHighest; value += kFigureStep) {
        draw_figure(cr, scale, value, std::to_string(static_cast<int>(value)),
                    dual_engine_art::kFigures);
    }
    draw_figure(cr, scale, kHighest, std::to_string(static_cast<int>(kHighest)),
                dual_engine_art::kFigures);
}

constexpr dual_engine_art::Reading kReadings[] = {
    {.name = "idle", .engine1 = 10.0, .engine2 = 10.0},
    {.name = "cruise", .engine1 = 29.5, .engine2 = 31.0},
    {.name = "take_off", .engine1 = 45.0, .engine2 = 44.0},
    {.name = "limit", .engine1 = 60.0, .engine2 = 60.0},
};

}  // namespace

int main(int argc, char** argv) {
    return dual_engine_art::write_gauge(argc, argv, Linkage, draw_scale,
                                        {.name = "MANIFOLD PRESSURE", .units = "INCHES OF MERCURY"},
                                        kReadings);
}
