// The twin-engine needle gauges: one quantity of both engines on one dial.
//
// Every member has the same tree: the face, the luminous dial over it, the
// right engine's needle over that and the left engine's needle on top; a
// tooltip over the whole face; a clamp-and-scale value callback per needle,
// both computing the member's one reading. The members differ only in data:
// each defines `gauge_name`, `reading` and `records` (made with make_records
// from its description); the shared code (twin_needle_gauge.cpp) supplies the
// callbacks, the gauge header and the module description.
#pragma once

#include <cstdint>
#include <span>

#include "frame/abi.h"
#include "frame/clamp_and_scale.h"
#include "frame/gauge_frame.h"
#include "frame/mouse_lists.h"

namespace engine {

enum Bitmap : std::uint32_t {
    kFace = 1000,
    kDialOverlay = 2000,
    kRightNeedle = 3000,
    kLeftNeedle = 4000,
};

// Every token of the second (right) engine is the first (left) engine's plus this.
inline constexpr std::uint32_t kSecondEngineTokenOffset = 35;

// What sets one member apart. Both needles share pivot, tip point and speed;
// they may share one table or carry a table each.
struct TwinNeedleMember {
    std::uint32_t left_token;
    PIXPOINT left_position;
    PIXPOINT right_position;
    PIXPOINT pivot;
    PIXPOINT needle_tip;
    std::uint32_t max_degrees_per_second;
    std::span<NONLINEARITY> left_table;
    std::span<NONLINEARITY> right_table;
    std::uint32_t help_id;
};

// All records of one member, as one block of module data.
struct TwinNeedleRecords {
    ELEMENT_HEADER* head_element;
    ELEMENT_STATIC_IMAGE face;
    ELEMENT_HEADER* face_list[2];
    ELEMENT_ICON dial_overlay;
    ELEMENT_HEADER* dial_overlay_list[2];
    ELEMENT_NEEDLE needle_right;
    ELEMENT_HEADER* needle_right_list[2];
    ELEMENT_NEEDLE needle_left;
    frame::TooltipList mouse_list;
};

// The value callbacks of the two needles (twin_needle_gauge.cpp).
double GAUGE_CALL right_value_cb(MODULE_VAR* variable);
double GAUGE_CALL left_value_cb(MODULE_VAR* variable);

inline constexpr std::uint32_t kNeedleFlags =
    IMAGE_USE_LUMINOUS | IMAGE_USE_ERASE | IMAGE_USE_TRANSPARENCY;

constexpr ELEMENT_NEEDLE make_needle(const TwinNeedleMember& member, std::uint32_t bitmap_id,
                                     PIXPOINT position, ELEMENT_HEADER** next_element,
                                     std::uint32_t token, ValueCallback callback,
                                     std::span<NONLINEARITY> table) {
    return ELEMENT_NEEDLE{
        .header = {.kind = ELEMENT_NEEDLE_KIND,
                   .bitmap_id = bitmap_id,
                   .position = position,
                   .pivot = member.pivot,
                   .gauge_header = &gauge_header,
                   .next_element = next_element,
                   .image_flags = kNeedleFlags},
        .source_var = {.token = token},
        .callback = callback,
        .needle_tip = member.needle_tip,
        .nonlinearity_table = table.data(),
        .row_count = static_cast<std::uint32_t>(table.size()),
        .max_degrees_per_second = member.max_degrees_per_second,
    };
}

// The records of a member, linked among themselves inside `self`, the
// module-level block they are made for.
constexpr TwinNeedleRecords make_records(TwinNeedleRecords& self, const TwinNeedleMember& member) {
    return TwinNeedleRecords{
        .head_element = &self.face.header,
        .face = {.header = {.kind = ELEMENT_STATIC_IMAGE_KIND,
                            .bitmap_id = kFace,
                            .gauge_header = &gauge_header,
                            .next_element = self.face_list,
                            .image_flags = IMAGE_USE_TRANSPARENCY}},
        .face_list = {&self.dial_overlay.header, nullptr},
        .dial_overlay = {.header = {.kind = ELEMENT_ICON_KIND,
                                    .bitmap_id = kDialOverlay,
                                    .gauge_header = &gauge_header,
                                    .next_element = self.dial_overlay_list,
                                    .image_flags = IMAGE_USE_LUMINOUS | IMAGE_USE_TRANSPARENCY},
                         .frame_count = 1},
        .dial_overlay_list = {&self.needle_right.header, nullptr},
        .needle_right = make_needle(
            member, kRightNeedle, member.right_position, self.needle_right_list,
            member.left_token + kSecondEngineTokenOffset, right_value_cb, member.right_table),
        .needle_right_list = {&self.needle_left.header, nullptr},
        .needle_left = make_needle(member, kLeftNeedle, member.left_position, nullptr,
                                   member.left_token, left_value_cb, member.left_table),
        .mouse_list = frame::make_tooltip_list(member.help_id),
    };
}

// Defined by each member.
extern const char gauge_name[];
extern const frame::ClampAndScale reading;
extern TwinNeedleRecords records;

}  // namespace engine
