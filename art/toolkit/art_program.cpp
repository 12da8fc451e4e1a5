/*
 * Turns a gauge's canvases into numbered bitmap files and, when asked, into enlarged PNG previews.
 * write_pictures reduces each canvas to its stored form, writes that, and keeps a copy by id. The
 * previews are made from these copies and not from the canvases, so they show what colour
 * reduction did to the picture. They start only after the last bitmap is written.
 */
#include "art/toolkit/art_program.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

#include "art/toolkit/bitmap_file.h"
#include "art/toolkit/gauge_records.h"

namespace art {
namespace {

// Previews are enlarged so single pixels can be judged.
constexpr int kPreviewZoom = 3;
constexpr int kSheetZoom = 2;
constexpr int kSheetGap = 8;

// All composed states in one row, to compare them at a glance.
cairo_surface_t* side_by_side(const std::vector<cairo_surface_t*>& surfaces) {
    // A gap follows each picture, the last included: two states 100 pixels wide make a sheet of
    // 216.
    int width = 0;
    int height = 0;
    for (cairo_surface_t* surface : surfaces) {
        width += cairo_image_surface_get_width(surface) + kSheetGap;
        height = std::max(height, cairo_image_surface_get_height(surface));
    }
    // A new ARGB32 surface is fully transparent, so the gaps and the space below shorter pictures
    // stay clear. The caller owns the sheet and must destroy it.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    int x = 0;
    for (cairo_surface_t* surface : surfaces) {
        cairo_set_source_surface(cr, surface, x, 0);
        cairo_paint(cr);
        x += cairo_image_surface_get_width(surface) + kSheetGap;
    }
    cairo_destroy(cr);
    return sheet;
}

struct Arguments {
    std::string out_dir;
    std::string preview_dir;  // empty: no previews
};

// The option is accepted only after the output directory, and only with a directory of its own;
// other forms return false.
bool parse(int argc, char** argv, Arguments& arguments) {
    if (argc == 2) {
        arguments.out_dir = argv[1];
        return true;
    }
    if (argc == 4 && std::strcmp(argv[2], "--preview") == 0) {
        arguments.out_dir = argv[1];
        arguments.preview_dir = argv[3];
        return true;
    }
    return false;
}

bool write_previews(const std::string& dir, const GAUGEHDR& gauge,
                    const std::map<std::uint32_t, TrueColourImage>& shown,
                    std::span<const PreviewState> previews) {
    bool written = true;
    for (const auto& [id, picture] : shown) {
        cairo_surface_t* surface = shown_surface(picture);
        // The non-short-circuit &= lets the remaining previews be written after one fails, while
        // the failure still reaches the result.
        written &= write_png(surface, dir + "/" + std::to_string(id) + ".png", kPreviewZoom);
        cairo_surface_destroy(surface);
    }
    std::vector<cairo_surface_t*> composed;
    for (const PreviewState& state : previews) {
        // The composed surfaces stay alive until the sheet has been painted from them, and are
        // destroyed together at the end.
        composed.push_back(compose_gauge(gauge, shown, state.settings));
        written &= write_png(composed.back(), dir + "/" + state.name + ".png", kPreviewZoom);
    }
    if (!composed.empty()) {
        cairo_surface_t* sheet = side_by_side(composed);
        written &= write_png(sheet, dir + "/states.png", kSheetZoom);
        cairo_surface_destroy(sheet);
    }
    for (cairo_surface_t* surface : composed) cairo_surface_destroy(surface);
    return written;
}

}  // namespace

int write_pictures(int argc, char** argv, const LINKAGE& linkage, std::span<const Picture> pictures,
                   std::span<const PreviewState> previews) {
    Arguments arguments;
    if (!parse(argc, argv, arguments)) {
        std::fprintf(stderr, "usage: %s <outdir> [--preview <dir>]\n", argv[0]);
        return 2;
    }

    std::map<std::uint32_t, TrueColourImage> shown;
    // Ids must differ: emplace keeps the first picture of an id, while a later one would overwrite
    // its file.
    for (const Picture& picture : pictures) {
        std::vector<std::uint8_t> bytes;
        if (picture.depth == BitDepth::kIndexed8) {
            const IndexedImage stored = to_indexed(*picture.canvas, picture.rule);
            bytes = encode_bitmap(stored);
            shown.emplace(picture.id, as_shown(stored));
        } else {
            TrueColourImage stored = to_true_colour(*picture.canvas, picture.rule);
            // The bytes are encoded before the picture is moved into the map, because the move
            // leaves it without its pixels.
            bytes = encode_bitmap(stored);
            shown.emplace(picture.id, std::move(stored));
        }
        const std::string path = arguments.out_dir + "/" + std::to_string(picture.id) + ".bmp";
        if (!write_file(path, bytes)) {
            std::fprintf(stderr, "art: cannot write %s\n", path.c_str());
            return 1;
        }
    }

    // Exit status 1 means that a file could not be written, and 2 that the command line was wrong.
    if (!arguments.preview_dir.empty() &&
        !write_previews(arguments.preview_dir, gauge_of(linkage), shown, previews)) {
        std::fprintf(stderr, "art: cannot write the previews in %s\n",
                     arguments.preview_dir.c_str());
        return 1;
    }
    return 0;
}

}  // namespace art
