/*
 * Turns stored pictures into cairo surfaces and composes them into a gauge by walking its element
 * tree. Pictures and settings are both looked up by bitmap id, and elements are painted in tree
 * order, so later ones cover earlier ones. The composed surface stays transparent where nothing is
 * painted; the panel colour comes in only when write_png lays it underneath.
 */
#include "art/toolkit/preview.h"

#include <cmath>
#include <optional>

#include "art/toolkit/fail.h"
#include "art/toolkit/gauge_records.h"
#include "art/toolkit/geometry.h"
#include "host/drawing/needle_geometry.h"

namespace art {
namespace {

// Further frames of an icon follow its bitmap id at this step.
constexpr std::uint32_t kFrameIdStep = 3;

// The first match wins. An empty result tells an element that isn't set from one set to 0, so each
// kind can choose its own default.
std::optional<double> setting_for(std::span<const ElementSetting> settings, std::uint32_t id) {
    for (const ElementSetting& setting : settings) {
        if (setting.bitmap_id == id) return setting.value;
    }
    return std::nullopt;
}

// The result refers into the map, which must outlive its use. fail must not return, as the end
// iterator would then be dereferenced.
const TrueColourImage& picture_for(const std::map<std::uint32_t, TrueColourImage>& pictures,
                                   std::uint32_t id) {
    const auto found = pictures.find(id);
    if (found == pictures.end()) fail("no picture with bitmap id %u to compose", id);
    return found->second;
}

void paint_picture(cairo_t* cr, const TrueColourImage& picture, double x, double y) {
    cairo_surface_t* surface = shown_surface(picture);
    cairo_set_source_surface(cr, surface, x, y);
    cairo_paint(cr);
    cairo_surface_destroy(surface);
}

void paint_needle(cairo_t* cr, const ELEMENT_NEEDLE& needle, const TrueColourImage& picture,
                  double value) {
    const std::optional<double> direction =
        host::needle_direction(needle.header.position, table_of(needle), value);
    // A value without a direction leaves the needle out of the picture.
    if (!direction) return;
    const Point position = pixel_centre(needle.header.position);
    const Point pivot = pixel_centre(needle.header.pivot);
    const double axis = host::direction_to(needle.header.pivot, needle.needle_tip);
    cairo_surface_t* surface = shown_surface(picture);
    cairo_save(cr);
    // Cairo applies these to the picture in reverse: the pivot moves to the origin, the picture
    // turns about it, and the pivot then lands on the element's position whatever the angle.
    cairo_translate(cr, position.x, position.y);
    // The picture already points along its axis, so only the difference is turned; for a needle
    // drawn pointing right the axis is 0 and the turn is the direction itself.
    cairo_rotate(cr, *direction - axis);
    cairo_translate(cr, -pivot.x, -pivot.y);
    // Set after the transforms, because cairo fixes a source to the coordinates in force at this
    // call.
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

}  // namespace

TrueColourImage as_shown(const IndexedImage& picture) {
    TrueColourImage shown = {.width = picture.width, .height = picture.height, .pixels = {}};
    // Each index must name an entry of the palette; the pixels keep the order of the indices.
    for (std::uint8_t index : picture.indices) shown.pixels.push_back(picture.palette[index]);
    return shown;
}

cairo_surface_t* shown_surface(const TrueColourImage& picture) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < picture.height; ++y) {
        // The stride is in bytes and may exceed four times the width, so each row is found through
        // it.
        auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (int x = 0; x < picture.width; ++x) {
            const Rgb c = picture.at(x, y);
            // The format wants colours multiplied by their alpha; with alpha only 0 or 255 they
            // can be stored as they are. The colour 64, 70, 66 becomes 0xFF404642.
            row[x] = c == kTransparentBlack ? 0u
                                            : 0xFF000000u | static_cast<std::uint32_t>(c.r) << 16 |
                                                  static_cast<std::uint32_t>(c.g) << 8 | c.b;
        }
    }
    // Cairo must be told that the pixels were written behind its back, or it may use stale
    // contents.
    cairo_surface_mark_dirty(surface);
    return surface;
}

cairo_surface_t* compose_gauge(const GAUGEHDR& gauge,
                               const std::map<std::uint32_t, TrueColourImage>& pictures,
                               std::span<const ElementSetting> settings) {
    // The face sets the size of the whole surface, so anything reaching past it is cut off.
    const TrueColourImage& face = picture_for(pictures, face_of(gauge).bitmap_id);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, face.width, face.height);
    cairo_t* cr = cairo_create(surface);
    for_each_element(gauge, [&](const ELEMENT_HEADER& element) {
        const std::optional<double> setting = setting_for(settings, element.bitmap_id);
        switch (element.kind) {
            case ELEMENT_NEEDLE_KIND: {
                // Valid only because the kind has been checked and the header begins the needle's
                // record.
                const auto& needle = reinterpret_cast<const ELEMENT_NEEDLE&>(element);
                paint_needle(cr, needle, picture_for(pictures, element.bitmap_id),
                             setting.value_or(table_of(needle)[0].value));
                break;
            }
            case ELEMENT_ICON_KIND: {
                // Fractions are dropped, so 1.9 shows frame 1; the setting must not be negative.
                // Frame 2 of bitmap 1000 is then looked up as 1006.
                const auto frame = static_cast<std::uint32_t>(setting.value_or(0.0));
                paint_picture(cr, picture_for(pictures, element.bitmap_id + kFrameIdStep * frame),
                              element.position.x, element.position.y);
                break;
            }
            case ELEMENT_STATIC_IMAGE_KIND:
                paint_picture(cr, picture_for(pictures, element.bitmap_id), element.position.x,
                              element.position.y);
                break;
            default:
                // A turning card is the host's to draw; the preview leaves it out.
                break;
        }
    });
    cairo_destroy(cr);
    return surface;
}

bool write_png(cairo_surface_t* surface, const std::string& path, int zoom) {
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    cairo_surface_t* enlarged =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, width * zoom, height * zoom);
    cairo_t* cr = cairo_create(enlarged);
    set_source(cr, kPanelColour);
    cairo_paint(cr);
    // Has to come before the source is set, or the picture would stay at its original size in a
    // corner of the enlarged surface.
    cairo_scale(cr, zoom, zoom);
    cairo_set_source_surface(cr, surface, 0, 0);
    // Nearest keeps each source pixel a plain block of zoom by zoom; other filters would blur the
    // edges.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(enlarged, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(enlarged);
    return written;
}

}  // namespace art
