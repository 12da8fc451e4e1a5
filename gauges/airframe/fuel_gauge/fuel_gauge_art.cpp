// Pictures of the fuel gauge: a crackle-finish case with a sector dial above
// (0 to 330 US gallons outside, imperial gallons on an inner ring) and the
// tank selector's labels 1 to 6 below; the dial's luminous copy; the needle,
// which turns about the knob's centre; and the knob turned to each label.
// The scales are placed from the needle's own table and the labels and the
// knob's pointer from the click areas of the gauge's mouse list, so the
// needle points at the painted marks and the knob at the label clicked.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "art/toolkit/art.h"
#include "art/toolkit/crackle_finish.h"
#include "art/toolkit/fail.h"
#include "frame/exports.h"
#include "frame/gauge_frame.h"

namespace {

using namespace art;

enum Bitmap : std::uint32_t { kFace = 1000, kNeedle = 2000, kDialOverlay = 3000, kSelector = 4000 };

constexpr int kFaceWidth = 288;
constexpr int kFaceHeight = 426;
constexpr int kOverlayHeight = 194;
constexpr int kNeedleWidth = 170;
constexpr int kNeedleHeight = 11;
constexpr int kKnobWidth = 150;
constexpr int kKnobHeight = 141;
constexpr int kSelectorPositions = 6;
constexpr std::uint32_t kFrameStep = 3;

// The case, and the dial's window in its upper part.
constexpr double kCaseCorner = 14.0;
constexpr double kScrewInset = 13.0;
constexpr double kScrewRadius = 5.5;
constexpr Rect kWindow = {.x = 18.0, .y = 18.0, .width = 252.0, .height = 174.0};
constexpr double kWindowCorner = 10.0;
constexpr double kLipWidth = 1.6;

// US gallons: a mark every 10, longer every 50, figured every 50.
constexpr double kEmpty = 0.0;
constexpr double kFull = 330.0;
constexpr double kMinorStep = 10.0;
constexpr double kMajorStep = 50.0;
constexpr MarkStyle kMinorMark = {.inner_radius = 142.0, .outer_radius = 152.0, .width = 1.4};
constexpr MarkStyle kMajorMark = {.inner_radius = 136.0, .outer_radius = 154.0, .width = 3.0};
constexpr FigureStyle kUsFigure = {.radius = 166.0,
                                   .text = {.font = Font::kCondensedBold, .size = 13.5}};

// Imperial gallons on the inner ring: 1 imperial gallon is 1.200950 US gallons.
constexpr double kUsPerImperial = 1.20095;
constexpr double kImperialFull = 275.0;
constexpr double kImperialMinorStep = 25.0;
constexpr double kImperialMajorStep = 50.0;
constexpr double kImperialLastFigure = 200.0;  // 250 would run into the window's edge
constexpr Rgb kImperialPaint = paint::kNeedleLightBlue;
constexpr MarkStyle kImperialMinorMark = {
    .inner_radius = 126.0, .outer_radius = 132.0, .width = 1.2, .colour = kImperialPaint};
constexpr MarkStyle kImperialMajorMark = {
    .inner_radius = 122.0, .outer_radius = 132.0, .width = 2.0, .colour = kImperialPaint};
constexpr FigureStyle kImperialFigure = {
    .radius = 113.0, .text = {.font = Font::kCondensedBold, .size = 9.5, .colour = kImperialPaint}};

constexpr TextStyle kTitle = {.font = Font::kSansBold, .size = 22.0, .letter_spacing = 3.0};
constexpr TextStyle kUsUnits = {.font = Font::kSans, .size = 9.5, .letter_spacing = 0.8};
constexpr TextStyle kImperialUnits = {
    .font = Font::kSans, .size = 8.5, .colour = kImperialPaint, .letter_spacing = 0.6};
constexpr Point kTitleAt = {143.5, 46.0};
constexpr Point kUsUnitsAt = {143.5, 72.0};
constexpr Point kImperialUnitsAt = {143.5, 87.0};

// The selector panel: the labels, a tick towards each, the legend.
constexpr TextStyle kLabel = {.font = Font::kSansBold, .size = 20.0, .colour = paint::kEngraving};
constexpr TextStyle kSelectorLegend = {
    .font = Font::kSansBold, .size = 11.0, .colour = paint::kEngraving, .letter_spacing = 1.5};
constexpr Point kSelectorLegendAt = {144.0, 404.0};
constexpr double kTickInner = 50.0;
constexpr double kTickOuter = 58.0;
constexpr double kTickWidth = 2.2;
constexpr double kKnobRadius = 44.0;

// The US-gallon value at an imperial-gallon mark.
double us_gallons(double imperial) {
    return imperial * kUsPerImperial;
}

void window_path(cairo_t* cr) {
    rounded_rectangle(cr, kWindow, kWindowCorner);
}

// The dial: its paint, both scales and the legend, as the face and the
// luminous overlay both show it.
void draw_dial(cairo_t* cr, const Scale& scale) {
    cairo_save(cr);
    window_path(cr);
    cairo_clip(cr);
    fill_with_paint(cr, kWindow, paint::kDialBlack);

    draw_marks(cr, scale, kEmpty, kFull, kMinorStep, kMinorMark);
    draw_marks(cr, scale, kEmpty, kFull - kMinorStep * 3, kMajorStep, kMajorMark);
    draw_mark(cr, scale, kFull, kMajorMark);
    for (double value = kEmpty; value < kFull; value += kMajorStep) {
        draw_figure(cr, scale, value, std::to_string(static_cast<int>(value)), kUsFigure);
    }

    for (double imperial = kEmpty; imperial <= kImperialFull; imperial += kImperialMinorStep) {
        const bool major = std::fmod(imperial, kImperialMajorStep) == 0.0;
        draw_mark(cr, scale, us_gallons(imperial), major ? kImperialMajorMark : kImperialMinorMark);
    }
    for (double imperial = kImperialMajorStep; imperial <= kImperialLastFigure;
         imperial += kImperialMajorStep) {
        draw_figure(cr, scale, us_gallons(imperial), std::to_string(static_cast<int>(imperial)),
                    kImperialFigure);
    }

    draw_text(cr, "FUEL", kTitleAt, kTitle);
    draw_text(cr, "U.S. GALLONS", kUsUnitsAt, kUsUnits);
    draw_text(cr, "INNER SCALE IMP. GALLONS", kImperialUnitsAt, kImperialUnits);
    cairo_restore(cr);
}

// The centre of each click area, in selector-position order: where the
// labels stand and where the knob points.
std::vector<Point> label_places() {
    std::vector<Point> places;
    for (const MOUSERECT* area = gauge_module.mouse_list; area->type != MOUSE_RECT_EOL; ++area) {
        if (area->type != MOUSE_RECT_CHILD) continue;
        places.push_back({area->x + area->width / 2.0, area->y + area->height / 2.0});
    }
    if (places.size() != kSelectorPositions) fail("the fuel gauge needs six click areas");
    return places;
}

// The knob's centre on the face: the needle's pivot, which the host puts at
// the centre of the face pixel at the needle's position.
Point knob_centre(const ELEMENT_NEEDLE& needle) {
    return pixel_centre(needle.header.position);
}

double angle_towards(Point from, Point to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

void draw_selector_panel(cairo_t* cr, Point knob, const std::vector<Point>& labels) {
    set_source(cr, paint::kEngraving);
    cairo_set_line_width(cr, kTickWidth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (const Point& label : labels) {
        const double angle = angle_towards(knob, label);
        const Point inner = polar(knob, angle, kTickInner);
        const Point outer = polar(knob, angle, kTickOuter);
        cairo_move_to(cr, inner.x, inner.y);
        cairo_line_to(cr, outer.x, outer.y);
    }
    cairo_stroke(cr);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        draw_text(cr, std::to_string(i + 1), labels[i], kLabel);
    }
    draw_text(cr, "TANK SELECTOR", kSelectorLegendAt, kSelectorLegend);
}

void draw_face(cairo_t* cr, const Scale& scale, Point knob, const std::vector<Point>& labels) {
    const Rect outline = {.x = 0.0, .y = 0.0, .width = kFaceWidth, .height = kFaceHeight};
    rounded_rectangle(cr, outline, kCaseCorner);
    fill_crackle(cr, outline);
    draw_dial(cr, scale);
    window_path(cr);
    set_source(cr, paint::kSteel);
    cairo_set_line_width(cr, kLipWidth);
    cairo_stroke(cr);
    for (const Point corner :
         {Point{kScrewInset, kScrewInset}, Point{kFaceWidth - kScrewInset, kScrewInset},
          Point{kScrewInset, kFaceHeight - kScrewInset},
          Point{kFaceWidth - kScrewInset, kFaceHeight - kScrewInset}}) {
        draw_screw(cr, corner, kScrewRadius, corner.x * 0.05 + corner.y * 0.01);
    }
    draw_selector_panel(cr, knob, labels);
}

// The knob in its frame, turned towards a label.
void draw_knob(const Canvas& canvas, const ELEMENT_HEADER& selector, Point knob, Point label) {
    const Point centre = {knob.x - selector.position.x, knob.y - selector.position.y};
    draw_selector_knob(canvas.cr(), centre, kKnobRadius, angle_towards(knob, label));
}

// The needle rises from under the knob: dark where it crosses the knob,
// luminous beyond.
void draw_fuel_needle(const Canvas& canvas, const ELEMENT_NEEDLE& needle) {
    cairo_t* cr = canvas.cr();
    draw_needle(cr, {.pivot = needle.header.pivot,
                     .pointer_end = static_cast<double>(needle.needle_tip.x + 1),
                     .pointer_width = 4.0,
                     .tip_width = 1.2,
                     .hub_radius = 3.0});
    const double row = needle.header.pivot.y + 0.5;
    set_source(cr, paint::kBlackenedSteel);
    cairo_rectangle(cr, 0.0, row - 2.5, kKnobRadius, 5.0);
    cairo_fill(cr);
}

}  // namespace

int main(int argc, char** argv) {
    const GAUGEHDR& gauge = gauge_of(Linkage);
    const ELEMENT_NEEDLE& fuel_needle = needle(gauge, kNeedle);
    const ELEMENT_HEADER& selector = element(gauge, kSelector);
    const Scale scale = Scale::of_needle_continued(fuel_needle);
    const std::vector<Point> labels = label_places();
    const Point knob = knob_centre(fuel_needle);

    Canvas face(kFaceWidth, kFaceHeight);
    draw_face(face.cr(), scale, knob, labels);
    Canvas overlay(kFaceWidth, kOverlayHeight);
    draw_dial(overlay.cr(), scale);
    Canvas pointer(kNeedleWidth, kNeedleHeight);
    draw_fuel_needle(pointer, fuel_needle);

    std::vector<std::unique_ptr<Canvas>> knobs;
    std::vector<Picture> pictures = {
        {.id = kFace, .canvas = &face},
        {.id = kNeedle, .canvas = &pointer},
        {.id = kDialOverlay, .canvas = &overlay},
    };
    for (int position = 0; position < kSelectorPositions; ++position) {
        knobs.push_back(std::make_unique<Canvas>(kKnobWidth, kKnobHeight));
        draw_knob(*knobs.back(), selector, knob, labels[position]);
        pictures.push_back({.id = kSelector + kFrameStep * position, .canvas = knobs.back().get()});
    }

    std::vector<PreviewState> previews;
    const double readings[kSelectorPositions] = {0.0, 50.0, 125.0, 200.0, 275.0, 330.0};
    for (int position = 0; position < kSelectorPositions; ++position) {
        previews.push_back({.name = "label_" + std::to_string(position + 1) + "_" +
                                    std::to_string(static_cast<int>(readings[position])),
                            .settings = {{.bitmap_id = kSelector, .value = double(position)},
                                         {.bitmap_id = kNeedle, .value = readings[position]}}});
    }
    return write_pictures(argc, argv, Linkage, pictures, previews);
}
