/*
 * Turns a filled SheetContent into one finished picture, working from the top down with a running
 * y. Each block draws itself from a given top and returns the height it used, so the next block
 * starts where the last one ended. The drawing goes through cairo: host canvases are copied into
 * cairo surfaces to be painted, and the finished sheet is copied back into a host canvas. The
 * whole layout runs twice, first to measure the height and then to draw, so it must depend on
 * nothing but the content.
 */
#include "tools/sheets/sheet_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "art/toolkit/canvas.h"
#include "art/toolkit/text.h"

namespace sheets {
namespace {

using art::Rgb;

// The width is fixed and only the height follows the content, so the needle cells wrap at this
// width.
constexpr int kSheetWidth = 1280;
constexpr double kMargin = 28.0;
constexpr double kCellGap = 14.0;
constexpr double kCellWidth = 128.0;  // at least: the labels under a drawing fit
constexpr double kLineGap = 6.0;
constexpr Rgb kBackground = {32, 33, 37};
constexpr Rgb kInk = {226, 226, 220};
constexpr Rgb kQuietInk = {150, 152, 158};
constexpr Rgb kOnMark = {120, 210, 120};
constexpr Rgb kOffMark = {245, 96, 80};
constexpr Rgb kTooltipOutline = {90, 190, 240};
constexpr Rgb kClickOutline = {250, 170, 60};

constexpr art::TextStyle kTitle = {.font = art::Font::kSansBold, .size = 24.0, .colour = kInk};
constexpr art::TextStyle kSubtitle = {.font = art::Font::kSans, .size = 13.0, .colour = kQuietInk};
constexpr art::TextStyle kHeading = {.font = art::Font::kSansBold, .size = 15.0, .colour = kInk};
constexpr art::TextStyle kCellText = {.font = art::Font::kSans, .size = 12.0, .colour = kInk};
constexpr art::TextStyle kLegendText = {.font = art::Font::kSans, .size = 12.5, .colour = kInk};
// Dark ink, because the numbers stand on discs filled with the bright outline colours.
constexpr art::TextStyle kNumberText = {
    .font = art::Font::kSansBold, .size = 12.0, .colour = {20, 20, 22}};

void set_colour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgb(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

// Text with the left end of its ink at x and its middle at y; its width.
double text_at(cairo_t* cr, const std::string& text, double x, double y,
               const art::TextStyle& style) {
    // Empty text is neither measured nor drawn.
    if (text.empty()) return 0.0;
    const art::Point size = art::text_size(cr, text, style);
    // draw_text centres on the point it is given, so half the measured width is added to put the
    // left end at x.
    art::draw_text(cr, text, {x + size.x / 2.0, y}, style);
    return size.x;
}

// The host's canvas as a cairo surface (premultiplied ARGB in native words).
cairo_surface_t* surface_of(const host::Canvas& canvas) {
    // The caller owns the returned surface and must destroy it.
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, canvas.width, canvas.height);
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < canvas.height; ++y) {
        // The stride counts bytes and may exceed four times the width, so each row is found from
        // the byte pointer before the cast.
        auto* row =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < canvas.width; ++x) {
            const host::Pixel p = canvas.at(x, y);
            row[x] = host::alpha_of(p) << 24 | host::red_of(p) << 16 | host::green_of(p) << 8 |
                     host::blue_of(p);
        }
    }
    // Cairo must be told that the pixels were written behind its back, or it may go on using what
    // it held before.
    cairo_surface_mark_dirty(surface);
    return surface;
}

void paint_canvas(cairo_t* cr, const host::Canvas& canvas, double x, double y) {
    if (canvas.width <= 0 || canvas.height <= 0) return;
    cairo_surface_t* surface = surface_of(canvas);
    cairo_set_source_surface(cr, surface, x, y);
    cairo_paint(cr);
    // This drops only our own reference; the context keeps its own for as long as the surface is
    // its source.
    cairo_surface_destroy(surface);
}

// Unpacks each ARGB word into a host pixel. The sheet's background, for one, is 0xFF202125: alpha
// 255, red 32, green 33, blue 37.
host::Canvas canvas_of(const art::Canvas& drawn) {
    cairo_surface_flush(drawn.surface());
    host::Canvas canvas(drawn.width(), drawn.height());
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const std::uint32_t word = drawn.pixel(x, y);
            canvas.at(x, y) =
                host::make_pixel((word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF, word >> 24);
        }
    }
    return canvas;
}

// %g keeps six significant digits and drops trailing zeros, so a limit of 12000 reads "12000
// (limit)".
std::string value_text(const NeedleCell& cell) {
    char text[48];
    std::snprintf(text, sizeof(text), cell.is_limit ? "%g (limit)" : "%g", cell.value);
    return text;
}

std::string verdict_text(const NeedleCell& cell) {
    // Without a measured angle there is nothing to dereference below, so this case must return
    // first.
    if (!cell.degrees_off) return "no needle found";
    char text[48];
    std::snprintf(text, sizeof(text), "%+.2f\u00b0 %s", *cell.degrees_off,
                  cell.on_mark() ? "on mark" : "OUTSIDE");
    return text;
}

// The needle rows, from `top`; the height they take.
double draw_needles(cairo_t* cr, const SheetContent& content, double top) {
    double y = top;
    // Headings and notes are looked up by the needle's index, so both lists must be at least as
    // long as the needles.
    for (std::size_t n = 0; n < content.needles.size(); ++n) {
        text_at(cr, content.needle_headings[n], kMargin, y + kHeading.size / 2, kHeading);
        y += kHeading.size + 2 * kLineGap;
        if (!content.needle_notes[n].empty()) {
            text_at(cr, content.needle_notes[n], kMargin, y + kSubtitle.size / 2, kSubtitle);
            y += kSubtitle.size + 2 * kLineGap;
        }
        double x = kMargin;
        double row_height = 0.0;
        for (const NeedleCell& cell : content.needles[n].cells) {
            const double width = std::max<double>(cell.picture.width, kCellWidth);
            // Starts a new row when the cell would cross the right margin. Cells 128 wide step by
            // 142 from x = 28, so the eighth ends at 1150 and a ninth, ending at 1292, passes 1252
            // and wraps. The test on x keeps a cell wider than the sheet from wrapping out of a
            // row that is still empty.
            if (x + width > kSheetWidth - kMargin && x > kMargin) {
                x = kMargin;
                y += row_height + kCellGap;
                row_height = 0.0;
            }
            paint_canvas(cr, cell.picture, x, y);
            double line = y + cell.picture.height + kLineGap + kCellText.size / 2;
            text_at(cr, value_text(cell), x, line, kCellText);
            line += kCellText.size + kLineGap;
            art::TextStyle verdict = kCellText;
            verdict.colour = cell.on_mark() ? kOnMark : kOffMark;
            text_at(cr, verdict_text(cell), x, line, verdict);
            // The tallest cell sets the row's height: a picture 150 high takes 150 + 2 * 18 + 6 =
            // 192.
            row_height = std::max(row_height,
                                  cell.picture.height + 2 * (kCellText.size + kLineGap) + kLineGap);
            x += width + kCellGap;
        }
        y += row_height + 2 * kCellGap;
    }
    return y - top;
}

// The areas outlined and numbered over a face drawn at `scale` at (left, top).
void outline_areas(cairo_t* cr, const SheetContent& content, double left, double top,
                   const host::Canvas& face) {
    const double s = content.face_scale;
    for (const MouseAreaRow& area : content.areas) {
        double x = left + area.x * s;
        double y = top + area.y * s;
        double w = area.width * s;
        double h = area.height * s;
        // A whole-face area takes its box from the drawn canvas, not from its own numbers.
        if (area.whole_face) {
            x = left;
            y = top;
            w = face.width;
            h = face.height;
        }
        // The save and restore keep the dashes of a tooltip area from carrying over to the next
        // area's outline.
        cairo_save(cr);
        set_colour(cr, area.click_area ? kClickOutline : kTooltipOutline);
        cairo_set_line_width(cr, 2.0);
        if (!area.click_area) {
            const double dash[] = {6.0, 4.0};
            cairo_set_dash(cr, dash, 2, 0.0);
        }
        // Moved in by one pixel, half the line width, so the stroke stays inside the area. The
        // clamp stops a box under two pixels wide or high from getting a negative size.
        cairo_rectangle(cr, x + 1.0, y + 1.0, std::max(0.0, w - 2.0), std::max(0.0, h - 2.0));
        cairo_stroke(cr);
        // The number in a disc at the box's top-left corner.
        const double r = 9.0;
        cairo_arc(cr, x + r + 3.0, y + r + 3.0, r, 0.0, 2.0 * M_PI);
        cairo_fill(cr);
        cairo_restore(cr);
        art::draw_text(cr, std::to_string(area.number), {x + r + 3.0, y + r + 3.0}, kNumberText);
    }
}

double draw_area_map(cairo_t* cr, const SheetContent& content, double top) {
    double y = top;
    text_at(cr, "Mouse areas", kMargin, y + kHeading.size / 2, kHeading);
    y += kHeading.size + 2 * kLineGap;
    if (content.areas.empty()) {
        text_at(cr, "No mouse list: no tooltip and no click area.", kMargin,
                y + kLegendText.size / 2, kLegendText);
        y += kLegendText.size + kLineGap;
    }
    double x = kMargin;
    double faces_height = 0.0;
    // The same areas are outlined on both faces, so both must have been drawn at face_scale. An
    // empty night face is skipped and takes no room.
    for (const host::Canvas* face : {&content.face_by_day, &content.face_by_night}) {
        if (face->width <= 0) continue;
        paint_canvas(cr, *face, x, y);
        outline_areas(cr, content, x, y, *face);
        text_at(cr, face == &content.face_by_day ? "by day" : "by night", x,
                y + face->height + kLineGap + kCellText.size / 2, kCellText);
        faces_height = std::max(faces_height, face->height + kCellText.size + 2 * kLineGap);
        x += face->width + 2 * kCellGap;
    }
    y += faces_height + kCellGap;
    for (const MouseAreaRow& area : content.areas) {
        const std::string line = std::to_string(area.number) + "  " + area_legend(area);
        text_at(cr, line, kMargin, y + kLegendText.size / 2, kLegendText);
        y += kLegendText.size + kLineGap;
    }
    return y - top;
}

}  // namespace

host::Canvas draw_sheet(const SheetContent& content) {
    // Drawn twice: once to learn the height, once onto a canvas of that height.
    const auto draw_all = [&](cairo_t* cr) {
        double y = kMargin;
        text_at(cr, content.title, kMargin, y + kTitle.size / 2, kTitle);
        y += kTitle.size + kLineGap;
        text_at(cr, content.subtitle, kMargin, y + kSubtitle.size / 2, kSubtitle);
        y += kSubtitle.size + 3 * kLineGap;
        y += draw_needles(cr, content, y);
        y += draw_area_map(cr, content, y);
        return y + kMargin;
    };
    double height = 0.0;
    {
        // A recording surface without extents is unbounded, so the layout can run before the
        // height is known.
        cairo_surface_t* probe = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* cr = cairo_create(probe);
        height = draw_all(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(probe);
    }
    // Rounded up so that a fractional height does not cut into the bottom margin.
    art::Canvas sheet(kSheetWidth, static_cast<int>(std::ceil(height)));
    cairo_t* cr = sheet.cr();
    set_colour(cr, kBackground);
    cairo_paint(cr);
    draw_all(cr);
    return canvas_of(sheet);
}

}  // namespace sheets
