// The radio magnetic indicator: a compass card sprite on token 81 seen
// through a window disc, under a single-bar pointer on token 39 (negative
// bearings folded once) and a double-bar pointer on token 59 (unchanged).
#include <cmath>
#include <limits>

#include "host/bitmaps/resource_bitmaps.h"
#include "host/variables/variable_store.h"
#include "tests/conformance/conformance.h"

namespace {

// The window bitmap, by contrast, is named by no element the fixture collects; the tests here
// reach it only through the module's resources.
constexpr std::uint32_t kCardId = 2000;
constexpr std::uint32_t kWindowId = 2003;
// Shared by both pointers. The card's expected flags are the same set without IMAGE_USE_ERASE, so
// they are spelled out in TreeAndRecords.
constexpr std::uint32_t kPointerFlags =
    IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

// Opens the gauge for each test and walks its element tree down to the four elements the tests
// use. The tree is a single chain: the face holds the card, the card holds the single-bar pointer,
// and that pointer holds the double-bar one. Adding a sibling or changing the nesting fails here
// before a test body runs.
class Rmi : public testing::Test {
  protected:
    void SetUp() override {
        gauge_ = conformance::open_gauge("rmi");
        // The ASSERT forms matter in SetUp: a fatal failure leaves it at once, and googletest then
        // skips the test body, so no test dereferences an element pointer that is still null.
        ASSERT_NE(gauge_, nullptr);
        face_ = *gauge_->header().element_list;
        const auto face_children = conformance::children(*face_);
        ASSERT_EQ(face_children.size(), 1u);
        // The kind is checked before the cast, because every element is reached as a plain
        // ELEMENT_HEADER and the cast itself checks nothing.
        ASSERT_EQ(face_children[0]->kind, ELEMENT_SPRITE_KIND);
        card_ = reinterpret_cast<ELEMENT_SPRITE*>(face_children[0]);
        const auto card_children = conformance::children(card_->header);
        ASSERT_EQ(card_children.size(), 1u);
        bearing1_ = reinterpret_cast<ELEMENT_NEEDLE*>(card_children[0]);
        const auto bearing1_children = conformance::children(bearing1_->header);
        ASSERT_EQ(bearing1_children.size(), 1u);
        bearing2_ = reinterpret_cast<ELEMENT_NEEDLE*>(bearing1_children[0]);
    }
    // The variable store is reached through a free function and not through the gauge, so it is
    // reset here to keep tokens set by one test out of the next.
    void TearDown() override { host::variables().reset(); }

    // Owns the gauge through which the raw pointers below are found; they own nothing and are of
    // use only while it lives.
    std::unique_ptr<host::Gauge> gauge_;
    ELEMENT_HEADER* face_ = nullptr;
    ELEMENT_SPRITE* card_ = nullptr;
    ELEMENT_NEEDLE* bearing1_ = nullptr;
    ELEMENT_NEEDLE* bearing2_ = nullptr;
};

// What sets the two pointers apart. Token 59's pointer has no callback: its
// token is shown as it comes.
struct Pointer {
    std::uint32_t bitmap_id;
    std::uint32_t token;
    // Only the presence of a callback is recorded; what it returns is tested separately, by
    // calling it.
    bool callback;
    // 1 for the single-bar pointer, since the double-bar pointer hangs below it, and 0 for the
    // double-bar pointer, which ends the chain.
    std::size_t children;
};

// Both pointers turn about the card's centre with no speed limit (0), and
// their tables hold these rows in this order: 355 before 270.
conformance::NeedleFields pointer_fields(const Pointer& pointer) {
    // The rows lie on a circle of about 80 pixels round the position. For 5 degrees, 106 + 80 *
    // sin 5 is about 113 and 102 - 80 * cos 5 is about 22, which gives {113, 22}; 355 degrees
    // mirrors it at {99, 22}.
    return {.bitmap_id = pointer.bitmap_id,
            .position = {106, 102},
            .pivot = {70, 11},
            .image_flags = kPointerFlags,
            .children = pointer.children,
            .token = pointer.token,
            .callback = pointer.callback,
            .needle_tip = {139, 11},
            .max_degrees_per_second = 0,
            .rows = {{{106, 22}, 0.0},
                     {{113, 22}, 5.0},
                     {{186, 102}, 90.0},
                     {{106, 183}, 180.0},
                     {{99, 22}, 355.0},
                     {{25, 102}, 270.0}}};
}

TEST_F(Rmi, TreeAndRecords) {
    const GAUGEHDR& gauge = gauge_->header();
    conformance::expect_face(*face_, 1000, 1, gauge);
    conformance::expect_header(card_->header,
                               {.kind = ELEMENT_SPRITE_KIND,
                                .bitmap_id = kCardId,
                                .position = {25, 22},
                                .pivot = {106, 102},
                                .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY,
                                .children = 1},
                               gauge, "compass_card");
    conformance::expect_needle(
        *bearing1_,
        pointer_fields({.bitmap_id = 3000, .token = 39, .callback = true, .children = 1}), gauge,
        "needle_bearing1");
    conformance::expect_needle(
        *bearing2_,
        pointer_fields({.bitmap_id = 4000, .token = 59, .callback = false, .children = 0}), gauge,
        "needle_bearing2");
}

// Only rotation is driven: x and y have token 0, no callback and a scale of 0. Rotation takes
// token 81 with a scale of 1 and no callback, which is why the host test expects the card's value
// unaltered.
TEST_F(Rmi, SpriteFields) {
    conformance::expect_token(card_->source_var_x, 0, "x source");
    EXPECT_EQ(card_->callback_x, nullptr);
    EXPECT_EQ(card_->scale_x, 0.0);
    conformance::expect_token(card_->source_var_y, 0, "y source");
    EXPECT_EQ(card_->callback_y, nullptr);
    EXPECT_EQ(card_->scale_y, 0.0);
    conformance::expect_token(card_->source_var_rotation, 81, "rotation source");
    EXPECT_EQ(card_->callback_rotation, nullptr);
    EXPECT_EQ(card_->scale_rotation, 1.0);
    EXPECT_EQ(card_->texture_scale_x, 1.5f);
    EXPECT_EQ(card_->texture_scale_y, 1.5f);
    EXPECT_EQ(card_->pair[0], 48);
    EXPECT_EQ(card_->pair[1], 48);
}

TEST_F(Rmi, EachPointerHasATableOfItsOwn) {
    const NONLINEARITY* first = bearing1_->nonlinearity_table;
    const NONLINEARITY* second = bearing2_->nonlinearity_table;
    // Two half-open ranges are apart when one ends at or before the start of the other. With six
    // rows each, a second table starting at first + 6 passes, while one starting at first + 5
    // shares a row and fails.
    const bool apart =
        first + bearing1_->row_count <= second || second + bearing2_->row_count <= first;
    EXPECT_TRUE(apart) << "the two tables share rows";
}

// The window disc, placed at the card's position, is centred on the pointers'
// position and its rim passes through the four cardinal rows.
TEST_F(Rmi, WindowTablesAndPivotAgree) {
    gauge_->install();
    std::string error;
    const auto window = host::load_resource_bitmap(gauge_->module().resources(), kWindowId, &error);
    ASSERT_TRUE(window.has_value()) << error;
    const PIXPOINT corner = card_->header.position;
    // Last column and row are inclusive, hence the - 1: a 162-pixel window at {25, 22} ends at
    // column 25 + 162 - 1 = 186 and row 22 + 162 - 1 = 183, the coordinates in the 90 and 180
    // rows.
    const int last_column = corner.x + window->width - 1;
    const int last_row = corner.y + window->height - 1;
    // An even width puts the centre between two pixels: (25 + 186) / 2 = 105.5 and (22 + 183) / 2
    // = 102.5. The pointers' whole-pixel position {106, 102} is exactly 0.5 away on both axes, so
    // the tolerance below cannot be tightened.
    const double centre_x = (corner.x + last_column) / 2.0;
    const double centre_y = (corner.y + last_row) / 2.0;
    for (const ELEMENT_NEEDLE* pointer : {bearing1_, bearing2_}) {
        EXPECT_LE(std::abs(pointer->header.position.x - centre_x), 0.5);
        EXPECT_LE(std::abs(pointer->header.position.y - centre_y), 0.5);
    }
    EXPECT_EQ(card_->header.pivot.x, bearing1_->header.position.x);
    EXPECT_EQ(card_->header.pivot.y, bearing1_->header.position.y);

    // The indices follow the table's order, not its angles: row 4 is 355 and row 5 is 270. Reading
    // one table is enough, because TreeAndRecords holds both pointers to the same rows.
    const NONLINEARITY* rows = bearing1_->nonlinearity_table;
    EXPECT_EQ(rows[0].face_point.y, corner.y) << "0 on the top row of the window";
    EXPECT_EQ(rows[2].face_point.x, last_column) << "90 on its right column";
    EXPECT_EQ(rows[3].face_point.y, last_row) << "180 on its bottom row";
    EXPECT_EQ(rows[5].face_point.x, corner.x) << "270 on its left column";
}

// The expected values are exact. Adding 360 to -1e-300 rounds to 360.0, so a full turn can come
// out although 0 stays 0. NaN compares false with zero and takes the unchanged path, and negative
// infinity stays infinite after the addition.
TEST_F(Rmi, SingleBarCallbackFoldsNegativeBearingsOnce) {
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const conformance::Reading bearings[] = {
        {.variable = 0.0, .shown = 0.0},         // not 360
        {.variable = -0.0, .shown = -0.0},       // not below zero: unchanged
        {.variable = -1e-300, .shown = 360.0},   // below zero by the least: a full turn added
        {.variable = -0.5, .shown = 359.5},      //
        {.variable = -90.0, .shown = 270.0},     //
        {.variable = -359.5, .shown = 0.5},      //
        {.variable = -360.0, .shown = 0.0},      //
        {.variable = -400.0, .shown = -40.0},    // one addition only
        {.variable = -1080.0, .shown = -720.0},  //
        {.variable = 90.0, .shown = 90.0},       //
        {.variable = 359.5, .shown = 359.5},     //
        {.variable = 360.0, .shown = 360.0},     // no folding from above
        {.variable = 370.0, .shown = 370.0},     //
        {.variable = kInfinity, .shown = kInfinity},
        {.variable = -kInfinity, .shown = -kInfinity},
        {.variable = kNaN, .shown = kNaN},
    };
    for (const conformance::Reading& bearing : bearings) {
        // The whole expectation runs inside the recorder, so a service called by the callback
        // would appear in the list. The reading must depend on the variable's value alone.
        const auto calls = conformance::calls_of(
            [&] { conformance::expect_reading(bearing1_->callback, bearing, "token 39 at"); });
        EXPECT_TRUE(calls.empty()) << "the callback calls no service";
    }
}

TEST_F(Rmi, HostShowsEachTokenThroughItsElement) {
    gauge_->start();
    // Three different values, so an element wired to another's token shows a wrong number. All are
    // exact in binary, which lets the checks use plain equality.
    host::variables().set(39, -90.0);
    host::variables().set(59, -45.0);
    host::variables().set(81, 1.25);
    gauge_->update();
    EXPECT_EQ(gauge_->shown_value(&bearing1_->header), 270.0);
    EXPECT_EQ(gauge_->shown_value(&bearing2_->header), -45.0) << "negative values reach the host";
    EXPECT_EQ(gauge_->shown_value(&card_->header), 1.25) << "the card's rotation value";

    // Only token 59 changes before the second update. The single-bar pointer still has -90 behind
    // it and must show 270 again, not a value folded from its last result.
    host::variables().set(59, 370.0);
    gauge_->update();
    EXPECT_EQ(gauge_->shown_value(&bearing2_->header), 370.0);
    EXPECT_EQ(gauge_->shown_value(&bearing1_->header), 270.0) << "token 39 unchanged";
}

TEST_F(Rmi, MouseListIsATooltipOnly) {
    gauge_->install();
    conformance::expect_tooltip_only(gauge_->mouse_list(), 0xA426);
}

TEST_F(Rmi, Bitmaps) {
    gauge_->install();
    const ModuleHandle resources = gauge_->module().resources();
    conformance::expect_bitmaps(resources, {{.id = 1000, .width = 208, .height = 209},
                                            {.id = kCardId, .width = 256, .height = 256},
                                            {.id = kWindowId, .width = 162, .height = 162},
                                            {.id = 3000, .width = 140, .height = 23},
                                            {.id = 4000, .width = 140, .height = 27}});
    EXPECT_EQ(gauge_->face_size().width, 208);
    EXPECT_EQ(gauge_->face_size().height, 209);
    // The card is left out because it is opaque out to its edges, so its corners are not black.
    for (const std::uint32_t id : {kWindowId, 3000u, 4000u}) {
        conformance::expect_black_corners(resources, id);
    }
}

// The window is a disc of (1, 1, 1) on pure black, nothing else.
TEST_F(Rmi, WindowDiscIsOneColourOnBlack) {
    gauge_->install();
    std::string error;
    const auto window = host::load_resource_bitmap(gauge_->module().resources(), kWindowId, &error);
    ASSERT_TRUE(window.has_value()) << error;
    const host::Rgb disc{1, 1, 1};
    const host::Rgb black{0, 0, 0};
    const double radius = window->width / 2.0;
    int wrong = 0;
    for (int y = 0; y < window->height; ++y) {
        for (int x = 0; x < window->width; ++x) {
            // Distances run from pixel centres, hence the 0.5. With radius 81, a pixel nearer than
            // 80 must be disc and one beyond 82 must be black; between them the rim may be either.
            // Corner (0, 0) is about 113.8 away and must be black.
            const double distance = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
            const host::Rgb& pixel = window->at(x, y);
            const bool right = distance < radius - 1.0   ? pixel == disc
                               : distance > radius + 1.0 ? pixel == black
                                                         : pixel == disc || pixel == black;
            // The count goes up only for a wrong pixel and keeps running after the fifth, so the
            // log stays short while the total below is complete.
            if (!right && ++wrong <= 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is (" << int(pixel.r) << ", "
                              << int(pixel.g) << ", " << int(pixel.b) << ")";
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // Needed besides the loop: pixel (0, 81) is about 80.5 from the centre, inside the band where
    // either colour passes, so a slightly small disc would otherwise go unnoticed.
    EXPECT_EQ(window->at(0, window->height / 2), disc) << "the disc spans the whole width";
    EXPECT_EQ(window->at(window->width / 2, 0), disc) << "and the whole height";
}

// The card is opaque out to its square's edges; its only pure black is a
// small hole at the centre.
TEST_F(Rmi, CardIsOpaqueButForAHoleAtTheCentre) {
    constexpr double kHoleRadius = 6.0;
    gauge_->install();
    std::string error;
    const auto card = host::load_resource_bitmap(gauge_->module().resources(), kCardId, &error);
    ASSERT_TRUE(card.has_value()) << error;
    const host::Rgb black{0, 0, 0};
    int hole = 0;
    int stray = 0;
    for (int y = 0; y < card->height; ++y) {
        for (int x = 0; x < card->width; ++x) {
            if (!(card->at(x, y) == black)) continue;
            const double distance =
                std::hypot(x + 0.5 - card->width / 2.0, y + 0.5 - card->height / 2.0);
            // On the 256-pixel card the centre is at 128. Black at (122, 127) is about 5.5 away
            // and counts as hole; black at (121, 127) is about 6.5 away and is stray.
            if (distance <= kHoleRadius) {
                ++hole;
            } else if (++stray <= 5) {
                ADD_FAILURE() << "pure black at (" << x << ", " << y << ")";
            }
        }
    }
    // Without this a card with no black pixel would pass, since the stray count would be zero as
    // well.
    EXPECT_GT(hole, 0) << "the card has a hole at its centre";
    EXPECT_EQ(stray, 0);
}

}  // namespace
