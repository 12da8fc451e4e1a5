// A test gauge with a turning card seen through its window disc: the card's
// bitmap is 2000, the disc's 2003; the card turns by its rotation variable
// in radians, drawn at 1 / 1.5 of its size about the pivot point, the
// window's centre.
#include "frame/gauge_frame.h"

namespace {

enum Bitmap : std::uint32_t { kFace = 1000, kCard = 2000 };
enum Token : std::uint32_t { kRotationToken = 9201, kShiftXToken = 9202, kShiftYToken = 9203 };
constexpr float kTextureScale = 1.5f;

ELEMENT_SPRITE card = {
    .header = {.kind = ELEMENT_SPRITE_KIND,
               .bitmap_id = kCard,
               .position = {15, 15},
               .pivot = {30, 30},
               .gauge_header = &gauge_header,
               .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY},
    .source_var_x = {.token = kShiftXToken},
    .scale_x = 0.0,
    .source_var_y = {.token = kShiftYToken},
    .scale_y = 0.0,
    .source_var_rotation = {.token = kRotationToken},
    .scale_rotation = 1.0,
    .texture_scale_x = kTextureScale,
    .texture_scale_y = kTextureScale,
    .pair = {48, 48},
};

ELEMENT_HEADER* face_list[] = {&card.header, nullptr};

ELEMENT_STATIC_IMAGE face = {
    .header = {.kind = ELEMENT_STATIC_IMAGE_KIND,
               .bitmap_id = kFace,
               .gauge_header = &gauge_header,
               .next_element = face_list,
               .image_flags = IMAGE_USE_TRANSPARENCY},
};

ELEMENT_HEADER* head_element = &face.header;

}  // namespace

constinit GAUGEHDR gauge_header = frame::make_gauge_header("Fixture_Sprite_Gauge", &head_element);

const frame::GaugeModule gauge_module = {.head_element = &head_element};
