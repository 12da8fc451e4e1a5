// Pictures of the dual tachometer: a black dial in hundreds of revolutions a
// minute from 0 to 45 with both engines' needles. The scale is laid out from
// the needles' own table, so each needle points at the painted mark for
// every reading.
#include <string>

#include "art/gauges/dual_engine_parts.h"
#include "art/toolkit/art.h"
#include "frame/exports.h"
#include "gauges/dual_engine/dual_engine_gauge.h"

namespace {

using namespace art;

// Paints the tachometer face and the two engines' needles, and passes them with sample readings to
// write_pictures. The first needle's record supplies the scale, and from it come the centre for
// the case and legends and the place of each arc, mark and figure. Positions are worked out in
// full revolutions a minute; only the printed figures are divided down to hundreds. The face is
// layered case first, then scale, then legends.
constexpr int kFaceSize = 311;
constexpr int kNeedleWidth = 135;
constexpr int kNeedleHeight = 21;

constexpr double kLowest = 0.0;
constexpr double kHighest = 4500.0;
constexpr double kMinorStep = 100.0;
constexpr double kMajorStep = 500.0;
// Applies to the printed text alone; marks, arcs, the limit and preview readings stay in
// revolutions a minute.
constexpr double kRpmPerFigureUnit = 100.0;  // the figures are in hundreds

// Cruise and climb ranges, and the limit.
constexpr double kCruiseFrom = 2000.0;
constexpr double kCruiseTo = 3000.0;
// The yellow arc stops 200 short of the limit, so the stretch from 3800 to 4000 carries no colour.
constexpr double kClimbTo = 3800.0;
constexpr double kLimit = 4000.0;

constexpr TextStyle kFigureStyle = {.font = Font::kCondensedBold, .size = 19.0};
constexpr MarkStyle kMajorMarks = {.inner_radius = dual_engine_art::kMajorMarkInnerRadius,
                                   .outer_radius = dual_engine_art::kMarkOuterRadius,
                                   .width = 2.6};
constexpr MarkStyle kMinorMarks = {.inner_radius = dual_engine_art::kMinorMarkInnerRadius,
                                   .outer_radius = dual_engine_art::kMarkOuterRadius,
                                   .width = 1.2};
constexpr MarkStyle kLimitMark = {.inner_radius = dual_engine_art::kMajorMarkInnerRadius,
                                  .outer_radius = dual_engine_art::kArcRadius + 3.0,
                                  .width = 3.0,
                                  .colour = paint::kRangeRed};

// Paints arcs first, then minor marks, major marks, the limit line and the figures, so that the
// marks stay visible over any colour they meet.
void draw_scale(const Canvas& face, const Scale& scale) {
    cairo_t* cr = face.cr();
    draw_range_arc(cr, scale, kCruiseFrom, kCruiseTo,
                   {.radius = dual_engine_art::kArcRadius,
                    .width = dual_engine_art::kArcWidth,
                    .colour = paint::kRangeGreen});
    // Starts where the green arc ends, at 3000, so the two bands meet without a gap or an overlap.
    draw_range_arc(cr, scale, kCruiseTo, kClimbTo,
                   {.radius = dual_engine_art::kArcRadius,
                    .width = dual_engine_art::kArcWidth,
                    .colour = paint::kRangeYellow});
    // Steps of 100 give 46 minor marks; the next pass paints longer, wider ones over each fifth,
    // from 0 to 4500.
    draw_marks(cr, scale, kLowest, kHighest, kMinorStep, kMinorMarks);
    draw_marks(cr, scale, kLowest, kHighest, kMajorStep, kMajorMarks);
    // A major mark already stands at 4000. The limit line starts at the same inner radius, is
    // wider and reaches further out, so drawing it afterwards hides that mark completely.
    draw_mark(cr, scale, kLimit, kLimitMark);
    // The range is a whole number of steps, 4500 / 500 = 9, so the inclusive test prints ten
    // figures and the top needs no separate call. A highest value off the step would lose its
    // figure.
    for (double value = kLowest; value <= kHighest; value += kMajorStep) {
        // The position uses the full value while the text uses the quotient: 3500 is placed at
        // 3500 and printed as 35.
        draw_figure(cr, scale, value, std::to_string(static_cast<int>(value / kRpmPerFigureUnit)),
                    {.radius = dual_engine_art::kFigureRadius, .text = kFigureStyle});
    }
}

}  // namespace

int main(int argc, char** argv) {
    const GAUGEHDR& gauge = gauge_of(Linkage);
    const ELEMENT_NEEDLE& needle1 = needle(gauge, dual_engine::kNeedleEngine1);
    const ELEMENT_NEEDLE& needle2 = needle(gauge, dual_engine::kNeedleEngine2);
    // Taken from the first needle alone, so the second one agrees with the painted marks only
    // while both records share a pivot and a table.
    const Scale scale = Scale::of_needle(needle1);

    Canvas face(kFaceSize, kFaceSize);
    dual_engine_art::draw_face_case(face, scale.centre());
    draw_scale(face, scale);
    dual_engine_art::draw_legends(face, scale.centre(), {.upper = "RPM", .lower = "HUNDREDS"});

    Canvas first(kNeedleWidth, kNeedleHeight);
    dual_engine_art::draw_engine_needle(first, needle1, dual_engine_art::Engine::kFirst);
    Canvas second(kNeedleWidth, kNeedleHeight);
    dual_engine_art::draw_engine_needle(second, needle2, dual_engine_art::Engine::kSecond);

    // The ids are the ones used above to look up the needle records, so each needle picture goes
    // out under its own record's id.
    const Picture pictures[] = {
        {.id = dual_engine::kFace, .canvas = &face},
        {.id = dual_engine::kNeedleEngine1, .canvas = &first},
        {.id = dual_engine::kNeedleEngine2, .canvas = &second},
    };
    // Readings are in revolutions a minute, not hundreds. The split state sets the needles 1800
    // apart, so both can be seen clear of each other.
    const PreviewState previews[] = {
        {"stopped", {{dual_engine::kNeedleEngine1, 0.0}, {dual_engine::kNeedleEngine2, 0.0}}},
        {"cruise", {{dual_engine::kNeedleEngine1, 2350.0}, {dual_engine::kNeedleEngine2, 2400.0}}},
        {"split", {{dual_engine::kNeedleEngine1, 3000.0}, {dual_engine::kNeedleEngine2, 1200.0}}},
        {"full", {{dual_engine::kNeedleEngine1, 4500.0}, {dual_engine::kNeedleEngine2, 4500.0}}},
    };
    return write_pictures(argc, argv, Linkage, pictures, previews);
}
