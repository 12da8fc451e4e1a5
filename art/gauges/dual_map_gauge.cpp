// Pictures of the dual manifold-pressure gauge: a black dial in inches of
// mercury from 10 to 75 with both engines' needles. The scale is laid out
// from the needles' own table, so each needle points at the painted mark for
// every reading.
#include <string>

#include "art/gauges/dual_engine_parts.h"
#include "art/toolkit/art.h"
#include "frame/exports.h"
#include "gauges/dual_engine/dual_engine_gauge.h"

namespace {

using namespace art;

// Paints the manifold-pressure face and one needle for each engine, and passes them with sample
// readings to write_pictures. Both needle records are looked up first; the first one yields the
// scale, whose centre positions the case and legends and whose table places the arcs, marks and
// figures. The face is built in layers, case, then scale, then legends, and each needle has a
// canvas of its own. Radii come from dual_engine_art, while the values and steps are set here.
constexpr int kFaceSize = 311;
constexpr int kNeedleWidth = 135;
constexpr int kNeedleHeight = 21;

constexpr double kLowest = 10.0;
constexpr double kHighest = 75.0;
constexpr double kMinorStep = 1.0;
constexpr double kMiddleStep = 5.0;
constexpr double kFigureStep = 10.0;

// Normal cruise and take-off ranges, and the take-off limit.
constexpr double kCruiseFrom = 20.0;
constexpr double kCruiseTo = 35.0;
// Shares its value with kLimit, so the yellow arc ends exactly at the red line; move both together
// to keep them joined.
constexpr double kTakeOffTo = 49.0;
constexpr double kLimit = 49.0;

constexpr TextStyle kFigureStyle = {.font = Font::kCondensedBold, .size = 19.0};
constexpr MarkStyle kMajorMarks = {.inner_radius = dual_engine_art::kMajorMarkInnerRadius,
                                   .outer_radius = dual_engine_art::kMarkOuterRadius,
                                   .width = 2.6};
constexpr MarkStyle kMiddleMarks = {.inner_radius = dual_engine_art::kMiddleMarkInnerRadius,
                                    .outer_radius = dual_engine_art::kMarkOuterRadius,
                                    .width = 2.0};
constexpr MarkStyle kMinorMarks = {.inner_radius = dual_engine_art::kMinorMarkInnerRadius,
                                   .outer_radius = dual_engine_art::kMarkOuterRadius,
                                   .width = 1.2};
// The line runs from 112 to 131.5 + 3 = 134.5, crossing the ring of marks and the coloured arc
// outside it, which is centred on 131.5 and 5 wide.
constexpr MarkStyle kLimitMark = {.inner_radius = dual_engine_art::kMajorMarkInnerRadius,
                                  .outer_radius = dual_engine_art::kArcRadius + 3.0,
                                  .width = 3.0,
                                  .colour = paint::kRangeRed};

// Paints from the bottom up: arcs, then minor, middle and major marks, then the limit. Longer
// marks share the outer radius of shorter ones and are wider, so they hide them where values
// coincide.
void draw_scale(const Canvas& face, const Scale& scale) {
    cairo_t* cr = face.cr();
    draw_range_arc(cr, scale, kCruiseFrom, kCruiseTo,
                   {.radius = dual_engine_art::kArcRadius,
                    .width = dual_engine_art::kArcWidth,
                    .colour = paint::kRangeGreen});
    draw_range_arc(cr, scale, kCruiseTo, kTakeOffTo,
                   {.radius = dual_engine_art::kArcRadius,
                    .width = dual_engine_art::kArcWidth,
                    .colour = paint::kRangeYellow});
    draw_marks(cr, scale, kLowest, kHighest, kMinorStep, kMinorMarks);
    draw_marks(cr, scale, kLowest, kHighest, kMiddleStep, kMiddleMarks);
    // Steps of 10 from 10 reach 70 but would miss 75, so this pass stops at 75 - 5 = 70 and the
    // top of the scale gets its own major mark below.
    draw_marks(cr, scale, kLowest, kHighest - kMiddleStep, kFigureStep, kMajorMarks);
    draw_mark(cr, scale, kHighest, kMajorMarks);
    // Comes last so that the red stays on top of the minor mark already painted at 49.
    draw_mark(cr, scale, kLimit, kLimitMark);
    // Gives 10, 20 and so on to 70; the next value, 80, fails the test. The steps are whole
    // numbers, which a double holds exactly, so no rounding error builds up.
    for (double value = kLowest; value < kHighest; value += kFigureStep) {
        draw_figure(cr, scale, value, std::to_string(static_cast<int>(value)),
                    {.radius = dual_engine_art::kFigureRadius, .text = kFigureStyle});
    }
    // The loop never lands on 75, so the end figure is added by itself.
    draw_figure(cr, scale, kHighest, std::to_string(static_cast<int>(kHighest)),
                {.radius = dual_engine_art::kFigureRadius, .text = kFigureStyle});
}

}  // namespace

int main(int argc, char** argv) {
    const GAUGEHDR& gauge = gauge_of(Linkage);
    const ELEMENT_NEEDLE& needle1 = needle(gauge, dual_engine::kNeedleEngine1);
    const ELEMENT_NEEDLE& needle2 = needle(gauge, dual_engine::kNeedleEngine2);
    // Only the first needle's record shapes the scale. The second engine reads correctly on this
    // face only while its record has the same pivot and the same table.
    const Scale scale = Scale::of_needle(needle1);

    Canvas face(kFaceSize, kFaceSize);
    dual_engine_art::draw_face_case(face, scale.centre());
    // Must follow the case, whose dial paint would otherwise cover the marks.
    draw_scale(face, scale);
    dual_engine_art::draw_legends(face, scale.centre(),
                                  {.upper = "MANIFOLD PRESSURE", .lower = "INCHES OF MERCURY"});

    Canvas first(kNeedleWidth, kNeedleHeight);
    dual_engine_art::draw_engine_needle(first, needle1, dual_engine_art::Engine::kFirst);
    Canvas second(kNeedleWidth, kNeedleHeight);
    dual_engine_art::draw_engine_needle(second, needle2, dual_engine_art::Engine::kSecond);

    // Each entry points at a canvas rather than holding one, so the canvases have to outlive the
    // write_pictures call.
    const Picture pictures[] = {
        {.id = dual_engine::kFace, .canvas = &face},
        {.id = dual_engine::kNeedleEngine1, .canvas = &first},
        {.id = dual_engine::kNeedleEngine2, .canvas = &second},
    };
    // Values are in the scale's own inches of mercury. Cruise, at 29.5 and 31, falls within the
    // green arc from 20 to 35, and take-off, at 45 and 44, within the yellow from 35 to 49.
    const PreviewState previews[] = {
        {"idle", {{dual_engine::kNeedleEngine1, 10.0}, {dual_engine::kNeedleEngine2, 10.0}}},
        {"cruise", {{dual_engine::kNeedleEngine1, 29.5}, {dual_engine::kNeedleEngine2, 31.0}}},
        {"take_off", {{dual_engine::kNeedleEngine1, 45.0}, {dual_engine::kNeedleEngine2, 44.0}}},
        {"limit", {{dual_engine::kNeedleEngine1, 60.0}, {dual_engine::kNeedleEngine2, 60.0}}},
    };
    return write_pictures(argc, argv, Linkage, pictures, previews);
}
