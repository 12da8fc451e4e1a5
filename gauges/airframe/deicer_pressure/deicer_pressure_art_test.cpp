// The de-icer pressure gauge's stored pictures, as its art program writes
// them: their format, the colour rule on the real pictures, the needle's
// shape, a painted mark under the needle's tip for every value, and the same
// bytes on every run.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <string>

#include "art/toolkit/gauge_records.h"
#include "art/toolkit/geometry.h"
#include "frame/exports.h"
#include "host/drawing/needle_geometry.h"
#include "tests/art/bitmap_reader.h"

namespace {

using art_test::ReadBitmap;

constexpr art::Rgb kBlack = {0, 0, 0};
constexpr std::uint32_t kFace = 1000;
constexpr std::uint32_t kDialOverlay = 2000;
constexpr std::uint32_t kNeedle = 3000;

// Runs the art program into a new directory and returns its path, or an empty string when the
// directory cannot be made or the program exits with anything but 0. mkdtemp writes the final name
// over the X's, so the path has to be a writable array, and each call gets a directory of its own.
std::string run_art_program() {
    char dir[] = "/tmp/art_deicer_XXXXXX";
    if (mkdtemp(dir) == nullptr) return "";
    const std::string command = std::string(ART_PROGRAM) + " " + dir;
    return std::system(command.c_str()) == 0 ? dir : "";
}

// The weights add up to 1, so a grey keeps its own level: {200, 200, 200} gives 200. The
// thresholds in the tests below are on that scale.
double luminance(art::Rgb c) {
    return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
}

// The program runs twice for the whole suite, not for each test; the tests only read the files it
// left. Positions come from the linked gauge's own needle record, so they follow a change made
// there.
class DeicerPressureArt : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        first_run_ = run_art_program();
        second_run_ = run_art_program();
    }
    // A fatal failure here keeps the test body from running, so no test looks for pictures under
    // an empty path.
    void SetUp() override {
        ASSERT_FALSE(first_run_.empty()) << "the art program failed";
        ASSERT_FALSE(second_run_.empty()) << "the art program failed";
    }
    static ReadBitmap picture(std::uint32_t id) {
        return art_test::read_bitmap_file(first_run_ + "/" + std::to_string(id) + ".bmp");
    }
    static const ELEMENT_NEEDLE& needle() { return art::needle(art::gauge_of(Linkage), kNeedle); }

    static std::string first_run_;
    static std::string second_run_;
};

std::string DeicerPressureArt::first_run_;
std::string DeicerPressureArt::second_run_;

TEST_F(DeicerPressureArt, EveryRunWritesTheSameBytes) {
    for (std::uint32_t id : {kFace, kDialOverlay, kNeedle}) {
        const std::string name = "/" + std::to_string(id) + ".bmp";
        const ReadBitmap first = art_test::read_bitmap_file(first_run_ + name);
        const ReadBitmap second = art_test::read_bitmap_file(second_run_ + name);
        // Two empty reads would compare equal, so the first must hold bytes for the comparison
        // below to mean anything.
        EXPECT_FALSE(first.bytes.empty()) << id;
        EXPECT_EQ(first.bytes, second.bytes) << id;
    }
}

TEST_F(DeicerPressureArt, PicturesHaveTheModulesSizesInEightBits) {
    struct Size {
        std::uint32_t id;
        int width;
        int height;
    };
    for (const Size size : {Size{.id = kFace, .width = 208, .height = 254},
                            Size{.id = kDialOverlay, .width = 208, .height = 208},
                            Size{.id = kNeedle, .width = 120, .height = 21}}) {
        const ReadBitmap bitmap = picture(size.id);
        EXPECT_EQ(bitmap.width(), size.width) << size.id;
        EXPECT_EQ(bitmap.height(), size.height) << size.id;
        EXPECT_EQ(bitmap.bits(), 8u) << size.id;
        // Compression 0 is BI_RGB, plain uncompressed pixels.
        EXPECT_EQ(bitmap.compression(), 0u) << size.id;
        EXPECT_EQ(bitmap.file_size(), bitmap.bytes.size()) << size.id;
    }
}

// Drawn pixels of a round picture form one solid disc about the dial's centre:
// pure black outside, never inside (no hole where dark paint would let the
// panel show through).
void expect_solid_disc(const ReadBitmap& bitmap, int rows, art::Point centre, const char* what) {
    // The first pass finds the drawn pixel farthest from the centre, measured at pixel centres
    // (hence the 0.5). Everything beyond that radius is then black by construction, and the second
    // pass has only the inside left to check.
    double radius = 0.0;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            if (bitmap.colour(x, y) != kBlack) {
                radius = std::max(radius, std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y));
            }
        }
    }
    // An all-black picture would give radius 0 and leave the second pass nothing to test. The
    // assertion ends this helper only; the calling test goes on.
    ASSERT_GT(radius, 80.0) << what;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < bitmap.width(); ++x) {
            // The 2 pixel margin leaves out the rim, where a disc drawn on a pixel grid is uneven.
            if (std::hypot(x + 0.5 - centre.x, y + 0.5 - centre.y) < radius - 2.0) {
                EXPECT_NE(bitmap.colour(x, y), kBlack) << what << " hole at " << x << ", " << y;
            }
        }
    }
}

TEST_F(DeicerPressureArt, FaceAndOverlayAreSolidDiscsOnPureBlack) {
    const art::Point centre = art::pixel_centre(needle().header.position);
    const ReadBitmap face = picture(kFace);
    const ReadBitmap overlay = picture(kDialOverlay);
    // Only the upper 208 rows of the face are scanned. The name plate lies below them, and its
    // pixels would stretch the measured radius far past the bezel.
    expect_solid_disc(face, 208, centre, "face");
    expect_solid_disc(overlay, 208, centre, "overlay");
    for (const ReadBitmap* bitmap : {&face, &overlay}) {
        EXPECT_EQ(bitmap->colour(0, 0), kBlack);
        EXPECT_EQ(bitmap->colour(207, 0), kBlack);
        EXPECT_EQ(bitmap->colour(0, 207), kBlack);
        EXPECT_EQ(bitmap->colour(207, 207), kBlack);
    }
    // The dial ends inside the bezel: the overlay is the smaller disc.
    EXPECT_EQ(overlay.colour(104, 6), kBlack);
    // The pixel is about 97 above the hub at {104, 103}: outside the dial radius of 86 but inside
    // the bezel radius of 103 that the art program draws with.
    EXPECT_NE(face.colour(104, 6), kBlack);
    // The name plate below the bezel shows.
    EXPECT_NE(face.colour(104, 232), kBlack);
}

TEST_F(DeicerPressureArt, NeedleLiesAlongItsRowFromTailToTip) {
    const ReadBitmap bitmap = picture(kNeedle);
    const PIXPOINT pivot = needle().header.pivot;
    const PIXPOINT tip = needle().needle_tip;
    EXPECT_NE(bitmap.colour(pivot.x, pivot.y), kBlack);
    EXPECT_GT(luminance(bitmap.colour(tip.x, tip.y)), 200.0) << "white pointer at the tip point";
    EXPECT_GT(luminance(bitmap.colour(bitmap.width() - 1, pivot.y)), 120.0) << "to the right end";
    EXPECT_GT(luminance(bitmap.colour((pivot.x + tip.x) / 2, pivot.y)), 200.0);
    // Half the pivot's x is column 20, which is 20 pixels behind the hub and so within the 22
    // pixel tail.
    const art::Rgb tail = bitmap.colour(pivot.x / 2, pivot.y);
    EXPECT_NE(tail, kBlack);
    EXPECT_LT(luminance(tail), 90.0) << "dark tail";
    EXPECT_EQ(bitmap.colour(0, 0), kBlack);
    EXPECT_EQ(bitmap.colour(bitmap.width() - 1, 0), kBlack);
    EXPECT_EQ(bitmap.colour(0, bitmap.height() - 1), kBlack);
    EXPECT_EQ(bitmap.colour(bitmap.width() - 1, bitmap.height() - 1), kBlack);
    // Row 0 above the tip must be black: the pointer is a thin line there and does not fill the
    // bitmap's height.
    EXPECT_EQ(bitmap.colour(tip.x, 0), kBlack);
}

// The needle's tip reaches as far as its pointer is painted; for every whole
// value of the dial the overlay is bright there, and dark half-way between.
TEST_F(DeicerPressureArt, NeedleTipLiesOnAPaintedMarkForEveryValue) {
    const ReadBitmap needle_bitmap = picture(kNeedle);
    const ReadBitmap overlay = picture(kDialOverlay);
    const ELEMENT_NEEDLE& n = needle();
    const PIXPOINT pivot = n.header.pivot;
    // Walks right from the pivot along its row until the paint or the bitmap ends. The recorded
    // tip point is not used, because the paint runs on past it.
    int end = pivot.x;
    while (end + 1 < needle_bitmap.width() && needle_bitmap.colour(end + 1, pivot.y) != kBlack)
        ++end;
    // One pixel is taken off to stay within the paint. With paint up to the last column, 119, the
    // reach is 119 - 40 - 1 = 78, which falls between the minor marks' inner end at 76 and their
    // outer end at 84.
    const double reach = end - pivot.x - 1.0;
    const art::Point centre = art::pixel_centre(n.header.position);

    // Follows the path of a reading: the needle's table turns the value into a direction, and the
    // point at that direction and reach is looked up in the overlay. Truncating the coordinates
    // picks the pixel that contains the point.
    auto overlay_at = [&](double value) {
        const double direction =
            *host::needle_direction(n.header.position, art::table_of(n), value);
        const art::Point at = art::polar(centre, direction, reach);
        return overlay.colour(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    for (int value = 0; value <= 20; ++value) {
        EXPECT_GT(luminance(overlay_at(value)), 100.0) << "no mark under the tip at " << value;
        // Marks stand at every whole value, giving 21 marks with 20 gaps between them; 20.5 would
        // lie beyond the end of the scale.
        if (value < 20) {
            EXPECT_LT(luminance(overlay_at(value + 0.5)), 60.0)
                << "paint between marks at " << value + 0.5;
        }
    }
}

}  // namespace
