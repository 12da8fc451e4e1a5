// Radio magnetic indicator: a compass card the host turns by token 81, seen
// through a round window, under two bearing pointers that turn about the
// card's centre. The single-bar pointer (token 39) folds negative bearings
// into 0 to 360; the double-bar pointer (token 59) shows its token unchanged.
#include <array>

#include "frame/elements.h"
#include "frame/gauge_frame.h"
#include "frame/mouse_lists.h"

namespace {

// Bitmap 2003, the window disc the card is seen through, follows the card's
// id at the step of further images; no record names it.
enum Bitmap : std::uint32_t {
    kFace = 1000,
    kCompassCard = 2000,
    kSingleBarPointer = 3000,
    kDoubleBarPointer = 4000,
};

enum Token : std::uint32_t {
    kSingleBarBearingToken = 39,
    kDoubleBarBearingToken = 59,
    kHeadingToken = 81,
};

constexpr std::uint32_t kHelpId = 0xA426;

// The card's centre on the face: both pointers turn about it.
constexpr PIXPOINT kCardCentre = {106, 102};
constexpr PIXPOINT kCardPosition = {25, 22};

constexpr PIXPOINT kPointerPivot = {70, 11};
constexpr PIXPOINT kPointerTip = {139, 11};
constexpr std::uint32_t kNoSpeedLimit = 0;

constexpr double kRotationScale = 1.0;
constexpr float kTextureScale = 1.5f;
constexpr std::int32_t kSpritePair = 48;

constexpr double kFullTurn = 360.0;

// A negative bearing gets one full turn added; anything else passes as it is.
double GAUGE_CALL bearing1_cb(MODULE_VAR* variable) {
    const double v = variable->value;
    if (v < 0.0) return kFullTurn + v;
    return v;
}

// The pointers' calibration, in this order: the 355 row stands before the
// 270 row. Each pointer carries its own copy.
using BearingTable = std::array<NONLINEARITY, 6>;
constexpr BearingTable kBearingRows = {{
    {.face_point = {106, 22}, .value = 0.0, .degrees = 0.0},
    {.face_point = {113, 22}, .value = 5.0, .degrees = 0.0},
    {.face_point = {186, 102}, .value = 90.0, .degrees = 0.0},
    {.face_point = {106, 183}, .value = 180.0, .degrees = 0.0},
    {.face_point = {99, 22}, .value = 355.0, .degrees = 0.0},
    {.face_point = {25, 102}, .value = 270.0, .degrees = 0.0},
}};

constinit BearingTable bearing1_table = kBearingRows;
constinit BearingTable bearing2_table = kBearingRows;

constinit ELEMENT_NEEDLE needle_bearing2 = frame::make_needle({
    .bitmap_id = kDoubleBarPointer,
    .position = kCardCentre,
    .pivot = kPointerPivot,
    .needle_tip = kPointerTip,
    .token = kDoubleBarBearingToken,
    .callback = nullptr,
    .table = bearing2_table,
    .max_degrees_per_second = kNoSpeedLimit,
});

ELEMENT_HEADER* needle_bearing1_list[] = {&needle_bearing2.header, nullptr};

constinit ELEMENT_NEEDLE needle_bearing1 = frame::make_needle({
    .bitmap_id = kSingleBarPointer,
    .position = kCardCentre,
    .pivot = kPointerPivot,
    .needle_tip = kPointerTip,
    .token = kSingleBarBearingToken,
    .callback = bearing1_cb,
    .table = bearing1_table,
    .max_degrees_per_second = kNoSpeedLimit,
    .next_element = needle_bearing1_list,
});

ELEMENT_HEADER* compass_card_list[] = {&needle_bearing1.header, nullptr};

// The card turns by token 81 alone; its x and y sources are unbound.
constinit ELEMENT_SPRITE compass_card = {
    .header = {.kind = ELEMENT_SPRITE_KIND,
               .bitmap_id = kCompassCard,
               .position = kCardPosition,
               .pivot = kCardCentre,
               .gauge_header = &gauge_header,
               .next_element = compass_card_list,
               .image_flags = frame::kLuminousImageFlags},
    .source_var_x = {.token = 0},
    .callback_x = nullptr,
    .scale_x = 0.0,
    .source_var_y = {.token = 0},
    .callback_y = nullptr,
    .scale_y = 0.0,
    .source_var_rotation = {.token = kHeadingToken},
    .callback_rotation = nullptr,
    .scale_rotation = kRotationScale,
    .texture_scale_x = kTextureScale,
    .texture_scale_y = kTextureScale,
    .pair = {kSpritePair, kSpritePair},
};

ELEMENT_HEADER* face_list[] = {&compass_card.header, nullptr};

constinit ELEMENT_STATIC_IMAGE face = frame::make_face(kFace, face_list);

ELEMENT_HEADER* head_element = &face.header;

constinit frame::TooltipList mouse_list = frame::make_tooltip_list(kHelpId);

}  // namespace

constinit GAUGEHDR gauge_header = frame::make_gauge_header("RMI", &head_element);

constinit const frame::GaugeModule gauge_module = {
    .head_element = &head_element,
    .mouse_list = mouse_list.data(),
};
