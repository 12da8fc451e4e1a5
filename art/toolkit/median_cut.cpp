/*
 * Reduces a weighted list of colours to a small palette and finds the palette entry nearest to a
 * colour. A box is a range of indices into one working list, and together the boxes cover that
 * list without overlapping. Cutting a box sorts its own range, so the other boxes' indices stay
 * valid. The averages are taken after the last cut, so the palette comes out in box order.
 */
#include "art/toolkit/median_cut.h"

#include <algorithm>
#include <array>
#include <limits>

namespace art {
namespace {

constexpr int kChannels = 3;

int channel(Rgb colour, int which) {
    const std::array<int, kChannels> channels = {colour.r, colour.g, colour.b};
    return channels[which];
}

// A run of the working list of colours, cut out of the colour space.
struct Box {
    // Indices rather than iterators, end exclusive.
    std::size_t begin;
    std::size_t end;
    std::uint64_t pixels;
    int widest_channel;
    int extent;  // across the widest channel
};

Box measure(std::span<const ColourCount> colours, std::size_t begin, std::size_t end) {
    // The range must hold at least one colour, or subtracting the untouched limits below
    // overflows. Starting the extent at -1 lets a single colour, with extent 0, still set it; on a
    // tie the earlier channel stays.
    Box box = {.begin = begin, .end = end, .pixels = 0, .widest_channel = 0, .extent = -1};
    for (int c = 0; c < kChannels; ++c) {
        int low = std::numeric_limits<int>::max();
        int high = std::numeric_limits<int>::min();
        for (std::size_t i = begin; i < end; ++i) {
            low = std::min(low, channel(colours[i].colour, c));
            high = std::max(high, channel(colours[i].colour, c));
        }
        if (high - low > box.extent) {
            box.extent = high - low;
            box.widest_channel = c;
        }
    }
    for (std::size_t i = begin; i < end; ++i) box.pixels += colours[i].count;
    return box;
}

Rgb mean_colour(std::span<const ColourCount> colours, const Box& box) {
    std::array<std::uint64_t, kChannels> sums = {};
    for (std::size_t i = box.begin; i < box.end; ++i) {
        for (int c = 0; c < kChannels; ++c) {
            sums[c] += static_cast<std::uint64_t>(channel(colours[i].colour, c)) * colours[i].count;
        }
    }
    auto mean = [&](int c) {
        // Adding half the divisor rounds to the nearest whole: one pixel of 10 and two of 11 sum
        // to 32, and (32 + 1) / 3 gives 11. The box must hold at least one pixel, as its count is
        // the divisor.
        return static_cast<std::uint8_t>((sums[c] + box.pixels / 2) / box.pixels);
    };
    return {mean(0), mean(1), mean(2)};
}

// The box to cut next: the largest pixel count times extent; null when every
// box holds a single colour.
Box* box_to_cut(std::vector<Box>& boxes) {
    Box* chosen = nullptr;
    std::uint64_t best = 0;
    for (Box& box : boxes) {
        const std::uint64_t score = box.pixels * static_cast<std::uint64_t>(box.extent);
        // Since best starts at 0, a box with no extent is never chosen, and the earliest of equal
        // scores wins.
        if (box.end - box.begin >= 2 && score > best) {
            best = score;
            chosen = &box;
        }
    }
    return chosen;
}

// Cuts a box at its median pixel along its widest channel; returns the upper half.
Box cut(std::vector<ColourCount>& colours, Box& box) {
    const int c = box.widest_channel;
    std::sort(colours.begin() + box.begin, colours.begin() + box.end,
              [c](const ColourCount& a, const ColourCount& b) {
                  const int ca = channel(a.colour, c);
                  const int cb = channel(b.colour, c);
                  // Ties on the channel are settled by the whole colour's key, as std::sort
                  // doesn't keep equal elements in order and the cut could otherwise vary.
                  return ca != cb ? ca < cb : colour_key(a.colour) < colour_key(b.colour);
              });
    std::uint64_t below = 0;
    std::size_t middle = box.begin + 1;
    // Stops short of the last colour so that the upper half is never empty. With counts 1, 1 and 6
    // the loop ends with below at 2 of 8, and the third colour alone forms the upper half.
    for (std::size_t i = box.begin; i < box.end - 1; ++i) {
        below += colours[i].count;
        middle = i + 1;
        if (2 * below >= box.pixels) break;
    }
    // Measured first, because the next line overwrites box.end.
    const Box upper = measure(colours, middle, box.end);
    box = measure(colours, box.begin, middle);
    return upper;
}

}  // namespace

std::vector<Rgb> median_cut(std::span<const ColourCount> colours, std::size_t max_colours) {
    std::vector<Rgb> palette;
    if (colours.size() <= max_colours) {
        for (const ColourCount& entry : colours) palette.push_back(entry.colour);
        return palette;
    }
    std::vector<ColourCount> working(colours.begin(), colours.end());
    std::vector<Box> boxes = {measure(working, 0, working.size())};
    while (boxes.size() < max_colours) {
        Box* box = box_to_cut(boxes);
        if (box == nullptr) break;
        const Box upper = cut(working, *box);
        // This may move the vector's storage and leave box dangling, so the cut has to be complete
        // by now.
        boxes.push_back(upper);
    }
    for (const Box& box : boxes) palette.push_back(mean_colour(working, box));
    return palette;
}

// An empty palette gives 0, so the caller must check before indexing with the result.
std::size_t nearest_colour(std::span<const Rgb> palette, Rgb colour) {
    std::size_t nearest = 0;
    int nearest_distance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].r - colour.r;
        const int dg = palette[i].g - colour.g;
        const int db = palette[i].b - colour.b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < nearest_distance) {
            nearest_distance = distance;
            nearest = i;
        }
    }
    return nearest;
}

}  // namespace art
