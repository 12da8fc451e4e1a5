/*
 * Turns a drawn canvas into the colours that are stored. Each pixel first passes through
 * stored_colour, which either leaves it undrawn or flattens it to an opaque colour. For an indexed
 * picture the distinct drawn colours are then counted, reduced to a palette and looked up again
 * for each pixel. Pure black stands for "undrawn" throughout, so drawn colours are kept off it at
 * both stages.
 */
#include "art/toolkit/colour_rule.h"

#include <algorithm>
#include <map>

#include "art/toolkit/median_cut.h"

namespace art {
namespace {

constexpr std::uint32_t kOpaque = 255;

// The canvas value already includes its alpha, so only the backdrop's share is added, rounded to
// nearest. With alpha 128, value 100 and backdrop 14 that share is (127 * 14 + 127) / 255 = 7,
// giving 107.
std::uint8_t flatten(std::uint32_t premultiplied, std::uint32_t alpha, std::uint8_t backdrop) {
    return static_cast<std::uint8_t>(premultiplied +
                                     ((kOpaque - alpha) * backdrop + kOpaque / 2) / kOpaque);
}

// Drawn pixels never come out as the undrawn colour.
Rgb visible(Rgb colour) {
    return colour == kTransparentBlack ? paint::kNearBlack : colour;
}

}  // namespace

Rgb stored_colour(std::uint32_t argb, const ColourRule& rule) {
    const std::uint32_t alpha = argb >> 24;
    if (alpha < rule.coverage_threshold) return kTransparentBlack;
    return visible({
        .r = flatten(argb >> 16 & 0xFF, alpha, rule.backdrop.r),
        .g = flatten(argb >> 8 & 0xFF, alpha, rule.backdrop.g),
        .b = flatten(argb & 0xFF, alpha, rule.backdrop.b),
    });
}

TrueColourImage to_true_colour(const Canvas& canvas, const ColourRule& rule) {
    TrueColourImage picture = {.width = canvas.width(), .height = canvas.height(), .pixels = {}};
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            picture.pixels.push_back(stored_colour(canvas.pixel(x, y), rule));
        }
    }
    return picture;
}

IndexedImage to_indexed(const Canvas& canvas, const ColourRule& rule) {
    return to_indexed(to_true_colour(canvas, rule));
}

IndexedImage to_indexed(const TrueColourImage& picture) {
    std::map<std::uint32_t, ColourCount> histogram;
    for (Rgb colour : picture.pixels) {
        // Undrawn pixels have entry 0 to themselves and must not take up room among the drawn
        // colours.
        if (colour == kTransparentBlack) continue;
        auto [entry, added] = histogram.try_emplace(colour_key(colour), ColourCount{colour, 0});
        ++entry->second.count;
    }
    std::vector<ColourCount> colours;
    for (const auto& [key, entry] : histogram) colours.push_back(entry);

    constexpr std::size_t kDrawnColours = kPaletteSize - 1;
    std::vector<Rgb> drawn = median_cut(colours, kDrawnColours);
    // The reduced colours are checked again, since a black one here would make drawn pixels
    // vanish.
    for (Rgb& colour : drawn) colour = visible(colour);

    IndexedImage indexed = {
        .width = picture.width, .height = picture.height, .palette = {}, .indices = {}};
    indexed.palette.fill(kTransparentBlack);
    std::copy(drawn.begin(), drawn.end(), indexed.palette.begin() + 1);

    // Each distinct colour is matched once; the pixels look their colour up.
    std::map<std::uint32_t, std::uint8_t> index_of;
    for (const ColourCount& entry : colours) {
        // The 1 skips the black entry: drawn[0] is palette entry 1, and drawn[254] is entry 255,
        // the highest a byte can index.
        index_of[colour_key(entry.colour)] =
            static_cast<std::uint8_t>(1 + nearest_colour(drawn, entry.colour));
    }
    indexed.indices.reserve(picture.pixels.size());
    for (Rgb colour : picture.pixels) {
        // The lookup finds an entry for every drawn pixel, because the histogram was built from
        // these same pixels.
        indexed.indices.push_back(colour == kTransparentBlack ? kTransparentIndex
                                                              : index_of[colour_key(colour)]);
    }
    return indexed;
}

}  // namespace art
