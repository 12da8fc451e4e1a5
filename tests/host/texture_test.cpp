// Pictures placed pixel on pixel, drawn run by run, and layers composited
// row by row, against the same arithmetic done one pixel and one channel at
// a time: opaque, partly covering and transparent pixels, a picture reaching
// past each edge of the canvas or missing it, by day and dimmed.
#include <gtest/gtest.h>

#include <ostream>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/pixel_runs.h"
#include "host/bitmaps/pixel_spans.h"
#include "host/bitmaps/texture.h"
#include "host/drawing/affine_drawing.h"
#include "host/drawing/flat_drawing.h"
#include "host/drawing/texture_levels.h"

namespace {

using host::Pixel;

constexpr int kCanvasWidth = 13;
constexpr int kCanvasHeight = 11;
constexpr std::uint32_t kDimmed = 77;

// channel x share / 255, rounded as the host rounds.
std::uint32_t channel_share(std::uint32_t channel, std::uint32_t share) {
    // Adding x >> 8 turns the division by 256 into one by 255, and 128 rounds to nearest. For
    // channel 200 and share 128, x is 25600 and (25600 + 100 + 128) >> 8 is 100. A share of 255
    // gives the channel back unchanged and a share of 0 gives 0.
    const std::uint32_t x = channel * share;
    return (x + (x >> 8) + 128) >> 8;
}

// s over d, a channel at a time; s of alpha 0 leaves d as it is.
Pixel over(Pixel d, Pixel s) {
    // Alpha sits in the top byte. What s does not cover is the share of d that stays, so an opaque
    // s keeps nothing of it.
    const std::uint32_t keep = 255 - (s >> 24);
    Pixel out = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t shift = 8 * i;
        // The channels of s are added unscaled, so they must already be multiplied by its alpha.
        // While none exceeds that alpha the sum stays within 255; a larger one would carry into
        // the next channel.
        out |= (((s >> shift) & 0xFF) + channel_share((d >> shift) & 0xFF, keep)) << shift;
    }
    return out;
}

Pixel dimmed(Pixel p, std::uint32_t brightness) {
    // Alpha is kept as it is and only the three colours are scaled, so a dimmed pixel covers as
    // much as before. The product is cut, not rounded: 200 at brightness 77 is 15400 >> 8, or 60.
    Pixel out = p & 0xFF000000;
    for (int i = 0; i < 3; ++i) out |= ((((p >> (8 * i)) & 0xFF) * brightness) >> 8) << (8 * i);
    return out;
}

// The canvas as drawing starts: every pixel a different opaque colour.
host::Canvas patterned_canvas() {
    host::Canvas canvas(kCanvasWidth, kCanvasHeight);
    for (int y = 0; y < kCanvasHeight; ++y) {
        for (int x = 0; x < kCanvasWidth; ++x) {
            // The first channel differs in every column and the second in every row, so a pixel
            // drawn in the wrong place shows. They reach at most 207 and 235; only the third needs
            // wrapping, as x * y * 7 goes up to 840.
            canvas.at(x, y) = host::make_pixel(17 * x + 3, 23 * y + 5, (x * y * 7) % 256);
        }
    }
    return canvas;
}

// 9 x 7 in distinct colours with pure black in runs of one and more, a row
// of black alone, and black reaching the edges.
host::Bitmap keyed_bitmap() {
    host::Bitmap bitmap{.width = 9, .height = 7, .bits_per_pixel = 24, .pixels = {}};
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            // Row 3 is black throughout. The second condition scatters single black pixels, such
            // as columns 0 and 5 of row 0, and the third makes a run from column 5 to the right
            // edge of row 5. The other pixels never come out black by accident, since their first
            // channel is at least 20.
            const bool black = y == 3 || (x + 2 * y) % 5 == 0 || (y == 5 && x > 4);
            bitmap.pixels.push_back(black ? host::Rgb{0, 0, 0}
                                          : host::Rgb{static_cast<std::uint8_t>(20 + 25 * x),
                                                      static_cast<std::uint8_t>(200 - 30 * y),
                                                      static_cast<std::uint8_t>(90 + x * y)});
        }
    }
    return bitmap;
}

struct Picture {
    const char* name;
    // Makes the picture when it is asked for, so the table and the copies of it in each DrawCase
    // hold no pixels.
    host::Texture (*make)();
};

const Picture kPictures[] = {
    {"opaque_and_keyed", [] { return host::make_texture(keyed_bitmap(), true); }},
    {"black_kept", [] { return host::make_texture(keyed_bitmap(), false); }},
    // Halving averages keyed pixels in: alphas between 0 and 255.
    {"partly_covering", [] { return host::half_size(host::make_texture(keyed_bitmap(), true)); }},
    {"all_transparent",
     [] {
         host::Bitmap black{.width = 4, .height = 3, .bits_per_pixel = 8, .pixels = {}};
         // One entry for each of the 4 x 3 pixels. With every one keyed out, drawing this picture
         // must leave the canvas as it was.
         black.pixels.assign(12, host::Rgb{0, 0, 0});
         return host::make_texture(black, true);
     }},
};

struct PlacedCase {
    const char* name;
    int left;
    int top;
};

// The names describe the full 9 x 7 picture on the 13 x 11 canvas. At left -4 its columns 4 to 8
// land on canvas columns 0 to 4, and at 11, 9 only a 2 x 2 corner shows. At left -9 its last
// column falls on -1, and at top 11 its first row is just below the canvas, so nothing is drawn.
const PlacedCase kPlaces[] = {
    {.name = "inside", .left = 2, .top = 3},
    {.name = "corner", .left = 0, .top = 0},
    {.name = "past_left_and_top", .left = -4, .top = -2},
    {.name = "past_right", .left = 9, .top = 1},
    {.name = "past_bottom", .left = 3, .top = 8},
    {.name = "past_right_and_bottom", .left = 11, .top = 9},
    {.name = "left_of_canvas", .left = -9, .top = 2},
    {.name = "below_canvas", .left = 1, .top = 11},
};

struct DrawCase {
    Picture picture;
    PlacedCase place;
    std::uint32_t brightness;
};

std::ostream& operator<<(std::ostream& out, const DrawCase& c) {
    return out << c.picture.name << " " << c.place.name << " at brightness " << c.brightness;
}

// Every picture at every place in both brightnesses: 4 x 8 x 2 = 64 cases.
std::vector<DrawCase> draw_cases() {
    std::vector<DrawCase> cases;
    for (const Picture& picture : kPictures) {
        for (const PlacedCase& place : kPlaces) {
            for (std::uint32_t brightness : {host::kFullBrightness, kDimmed}) {
                cases.push_back({picture, place, brightness});
            }
        }
    }
    return cases;
}

class PixelOnPixel : public ::testing::TestWithParam<DrawCase> {};

TEST_P(PixelOnPixel, DrawsEveryPixelOverWhatLiesUnder) {
    const DrawCase& c = GetParam();
    const host::Texture texture = c.picture.make();
    host::Canvas canvas = patterned_canvas();
    // Copied before anything is drawn, so both canvases start from the same pixels.
    host::Canvas expected = canvas;
    for (int y = 0; y < texture.height; ++y) {
        for (int x = 0; x < texture.width; ++x) {
            const int cx = c.place.left + x, cy = c.place.top + y;
            // Texels that fall off the canvas are skipped here one by one, where the drawing under
            // test has to cut its runs at the edges.
            if (cx < 0 || cy < 0 || cx >= kCanvasWidth || cy >= kCanvasHeight) continue;
            Pixel s = texture.texel(x, y);
            // The picture is dimmed before it is laid over the canvas; what lies under keeps its
            // full brightness.
            if (c.brightness < host::kFullBrightness) s = dimmed(s, c.brightness);
            expected.at(cx, cy) = over(expected.at(cx, cy), s);
        }
    }
    // A scale of one with a whole-number shift puts each texel exactly on one canvas pixel, so the
    // results can be compared exactly.
    host::draw_texture(canvas, texture,
                       host::Affine{.xx = 1.0,
                                    .xy = 0.0,
                                    .tx = static_cast<double>(c.place.left),
                                    .yx = 0.0,
                                    .yy = 1.0,
                                    .ty = static_cast<double>(c.place.top)},
                       c.brightness);
    for (int y = 0; y < kCanvasHeight; ++y) {
        for (int x = 0; x < kCanvasWidth; ++x) {
            // Stops at the first pixel that differs, so one misplaced run does not print a message
            // for every pixel after it.
            ASSERT_EQ(canvas.at(x, y), expected.at(x, y))
                << "canvas pixel (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Places, PixelOnPixel, ::testing::ValuesIn(draw_cases()),
                         [](const auto& info) {
                             // The test framework needs a unique name for each case, made of
                             // letters, digits and underscores. That is why the table names
                             // contain no spaces and the brightness is added at the end.
                             return std::string(info.param.picture.name) + "_" +
                                    info.param.place.name + "_" +
                                    std::to_string(info.param.brightness);
                         });

TEST(PixelRuns, CoverEveryPixelThatCoversAnythingOnceByItsCoverage) {
    for (const Picture& picture : kPictures) {
        SCOPED_TRACE(picture.name);
        const host::Texture texture = picture.make();
        std::vector<int> covered(static_cast<std::size_t>(texture.width) * texture.height, 0);
        // Starting from 0, 0 lets the first run begin at the very first pixel. Within a row a run
        // may begin right where the last one ended, as when opaque pixels meet partly covering
        // ones, but it may not overlap it.
        int previous_row = 0, previous_end = 0;
        for (const host::PixelRun& run : texture.runs) {
            ASSERT_GT(run.length, 0);
            // In order: down the rows, left to right within one, never touching.
            ASSERT_TRUE(run.row > previous_row ||
                        (run.row == previous_row && run.begin >= previous_end))
                << "run at (" << run.begin << ", " << run.row << ")";
            previous_row = run.row;
            previous_end = run.begin + run.length;
            for (int x = run.begin; x < run.begin + run.length; ++x) {
                const std::uint32_t alpha = host::alpha_of(texture.texel(x, run.row));
                // Checked both ways: an opaque run holds only pixels of alpha 255, and any other
                // run holds none of them.
                EXPECT_EQ(alpha == 255, run.opaque) << "pixel (" << x << ", " << run.row << ")";
                ++covered[static_cast<std::size_t>(run.row) * texture.width + x];
            }
        }
        for (int y = 0; y < texture.height; ++y) {
            for (int x = 0; x < texture.width; ++x) {
                const bool covers = host::alpha_of(texture.texel(x, y)) != 0;
                // Catches a covering pixel that is missing or drawn twice, and a transparent one
                // that a run includes.
                EXPECT_EQ(covered[static_cast<std::size_t>(y) * texture.width + x], covers ? 1 : 0)
                    << "pixel (" << x << ", " << y << ")";
            }
        }
    }
}

// A picture drawn through a map that turns it, one that only scales and
// shifts it (drawn resampled), and one pixel on pixel.
const host::Affine kMaps[] = {
    {.xx = 0.8, .xy = -0.6, .tx = 6.3, .yx = 0.6, .yy = 0.8, .ty = -0.4},
    {.xx = 1.3, .xy = 0.0, .tx = 0.7, .yx = 0.0, .yy = 0.9, .ty = 1.2},
    {.xx = 1.0, .xy = 0.0, .tx = 3.0, .yx = 0.0, .yy = 1.0, .ty = 2.0},
};

// Clips: the whole canvas, a rectangle inside it, one past its corner.
const host::Rect kClips[] = {{0, 0, kCanvasWidth, kCanvasHeight}, {3, 2, 8, 6}, {-4, -4, 2, 30}};

// A mask of every share from 0 to 255 in places, with transparent corners.
host::Texture mask_texture() {
    host::Texture mask = host::transparent_texture(10, 8);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            // Skips a 2 x 2 block in each corner, which stays transparent as the texture was
            // created.
            if ((x < 2 || x > 7) && (y < 2 || y > 5)) continue;
            const std::uint32_t share = (x * 53 + y * 31) % 256;
            // The pixels are stored with a border one texel wide, so texel x, y lies one row down
            // and one column in. The colours are at most the share, which keeps them valid as
            // already multiplied by alpha.
            mask.padded[static_cast<std::size_t>(y + 1) * mask.stride() + x + 1] =
                host::make_pixel(share, share / 2, share / 3, share);
        }
    }
    // The runs are kept apart from the pixels, so they have to be found again after the pixels
    // were written directly.
    host::find_texture_runs(mask);
    return mask;
}

TEST(ThroughAMask, EachSampleIsScaledByTheMasksShareThenLaidOver) {
    const host::Texture mask = mask_texture();
    // The 10 x 8 mask covers canvas columns 2 to 11 and rows 1 to 8; everything outside it must
    // stay untouched.
    const host::FlatPicture through{.texture = &mask, .left = 2, .top = 1};
    for (std::size_t m = 0; m < std::size(kMaps); ++m) {
        for (const host::Rect& clip : kClips) {
            for (std::uint32_t brightness : {host::kFullBrightness, kDimmed}) {
                SCOPED_TRACE("map " + std::to_string(m) + ", clip from " +
                             std::to_string(clip.left) + ", " + std::to_string(clip.top) +
                             ", brightness " + std::to_string(brightness));
                host::TextureLevels picture(host::make_texture(keyed_bitmap(), true));
                // The picture alone on a transparent canvas: its samples.
                host::Canvas samples(kCanvasWidth, kCanvasHeight);
                // Laid over transparent pixels, a sample comes out unchanged, so this canvas holds
                // exactly what the map reads from the picture.
                picture.draw(samples, kMaps[m]);
                host::Canvas canvas = patterned_canvas();
                host::Canvas expected = canvas;
                // Cut to the canvas, because one clip starts at -4 and runs down to row 30.
                for (int y = std::max(0, clip.top); y < std::min(kCanvasHeight, clip.bottom); ++y) {
                    for (int x = std::max(0, clip.left); x < std::min(kCanvasWidth, clip.right);
                         ++x) {
                        const int mx = x - through.left, my = y - through.top;
                        const bool inside =
                            mx >= 0 && my >= 0 && mx < mask.width && my < mask.height;
                        const std::uint32_t share = inside ? host::alpha_of(mask.texel(mx, my)) : 0;
                        Pixel s = 0;
                        // Alpha is scaled along with the colours, so the sample remains multiplied
                        // by its own alpha, as over() needs.
                        for (int c = 0; c < 4; ++c) {
                            s |= channel_share((samples.at(x, y) >> (8 * c)) & 0xFF, share)
                                 << (8 * c);
                        }
                        // Dimming comes after the mask, and the order shows because each step
                        // drops a fraction. A channel of 10 with share 128 becomes 5 and then 1 at
                        // brightness 77; dimmed first it would be 3 and then 2.
                        if (brightness < host::kFullBrightness) s = dimmed(s, brightness);
                        expected.at(x, y) = over(expected.at(x, y), s);
                    }
                }
                picture.draw_through(host::surface_of(canvas), kMaps[m], through, brightness, clip);
                // Compares whole canvases, so a pixel changed outside the clip or the mask fails
                // too.
                EXPECT_EQ(canvas.pixels, expected.pixels);
            }
        }
    }
}

TEST(Clipped, DrawingsHaveTheWholeDrawingsPixelsInsideTheClipAndTouchNothingElse) {
    for (std::size_t m = 0; m < std::size(kMaps); ++m) {
        for (const host::Rect& clip : kClips) {
            SCOPED_TRACE("map " + std::to_string(m) + ", clip from " + std::to_string(clip.left) +
                         ", " + std::to_string(clip.top));
            host::TextureLevels picture(host::make_texture(keyed_bitmap(), true));
            host::Canvas whole = patterned_canvas();
            // Drawn without naming a brightness, then compared with a drawing at full brightness,
            // so the two have to agree.
            picture.draw(whole, kMaps[m]);
            host::Canvas clipped = patterned_canvas();
            picture.draw(host::surface_of(clipped), kMaps[m], host::kFullBrightness, clip);
            const host::Canvas untouched = patterned_canvas();
            const host::Rect reach = picture.reach(kMaps[m]);
            for (int y = 0; y < kCanvasHeight; ++y) {
                for (int x = 0; x < kCanvasWidth; ++x) {
                    const bool in_clip =
                        x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                    EXPECT_EQ(clipped.at(x, y), in_clip ? whole.at(x, y) : untouched.at(x, y))
                        << "pixel (" << x << ", " << y << ")";
                    const bool in_reach =
                        x >= reach.left && x < reach.right && y >= reach.top && y < reach.bottom;
                    // The reach is tested in one direction only: nothing may change outside it,
                    // but pixels inside it may stay as they were.
                    if (!in_reach) {
                        EXPECT_EQ(whole.at(x, y), untouched.at(x, y)) << "outside the reach";
                    }
                }
            }
        }
    }
}

TEST(Clipped, APartOfACanvasHeldApartGetsTheCanvassPixels) {
    // A surface holding columns 4 to 11 and rows 3 to 9 of the canvas.
    for (const host::Affine& map : kMaps) {
        host::TextureLevels picture(host::make_texture(keyed_bitmap(), true));
        host::Canvas whole = patterned_canvas();
        picture.draw(whole, map);
        // The ends are exclusive: 7 x 6 pixels stand for canvas columns 4 to 10 and rows 3 to 8.
        host::Canvas part(7, 6);
        for (int y = 0; y < part.height; ++y) {
            // The part needs the canvas's own background first, since partly covering pixels mix
            // with what lies under them.
            for (int x = 0; x < part.width; ++x)
                part.at(x, y) = patterned_canvas().at(x + 4, y + 3);
        }
        // The offset says where the part's first pixel lies on the canvas, so the same map is used
        // unshifted, and the surface's area serves as the clip in canvas coordinates.
        const host::Surface surface = host::surface_of(part, 4, 3);
        picture.draw(surface, map, host::kFullBrightness, surface.area);
        for (int y = 0; y < part.height; ++y) {
            for (int x = 0; x < part.width; ++x) {
                EXPECT_EQ(part.at(x, y), whole.at(x + 4, y + 3))
                    << "pixel (" << x + 4 << ", " << y + 3 << ")";
            }
        }
    }
}

TEST(Layers, AFillSetsEveryPixelWhateverTheCountLeftOverAfterWholeVectors) {
    constexpr Pixel kColour = host::make_pixel(12, 34, 56);
    for (const auto& [width, height] : {std::pair{0, 0}, {1, 1}, {7, 1}, {17, 3}, {33, 5}}) {
        // Starts in another colour, so a pixel the fill leaves out is noticed. The sizes give 0,
        // 1, 7, 51 and 165 pixels, from nothing at all to long rows with an odd remainder.
        host::Canvas canvas(width, height, host::make_pixel(1, 2, 3, 4));
        host::fill(canvas, kColour);
        EXPECT_EQ(canvas.pixels, std::vector<Pixel>(canvas.pixels.size(), kColour))
            << width << " x " << height;
    }
}

}  // namespace
