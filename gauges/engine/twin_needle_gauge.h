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
#include "frame/elements.h"
#include "frame/gauge_frame.h"
#include "frame/mouse_lists.h"
#include "gauges/engine_tokens.h"

namespace engine {

enum Bitmap : std::uint32_t {
    kFace = 1000,
    kDialOverlay = 2000,
    kRightNeedle = 3000,
    kLeftNeedle = 4000,
};

// The family's two kinds of needle picture: where each turns and points in
// its bitmap, and how fast it may turn. Both needles of a member are of one
// kind.
struct NeedleKind {
    PIXPOINT pivot;
    PIXPOINT needle_tip;
    std::uint32_t max_degrees_per_second;
};

// The long lettered needles of the round dials, both turning about the
// dial's centre.
inline constexpr NeedleKind kLetteredNeedle = {
    .pivot = {50, 10}, .needle_tip = {159, 10}, .max_degrees_per_second = 6};
inline constexpr PIXPOINT kRoundDialCentre = {149, 148};

// The short pointers of the two-scale dials, each turning about a pivot of
// its own.
inline constexpr NeedleKind kShortPointer = {
    .pivot = {5, 7}, .needle_tip = {68, 7}, .max_degrees_per_second = 0};

// What sets one member apart. The needles may share one table or carry a
// table each.
struct TwinNeedleMember {
    std::uint32_t left_token;
    PIXPOINT left_position;
    PIXPOINT right_position;
    NeedleKind needle;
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

// The records of a member, linked among themselves inside `self`, the
// module-level block they are made for.
constexpr TwinNeedleRecords make_records(TwinNeedleRecords& self, const TwinNeedleMember& member) {
    return TwinNeedleRecords{
        .head_element = &self.face.header,
        .face = frame::make_face(kFace, self.face_list),
        .face_list = {&self.dial_overlay.header, nullptr},
        .dial_overlay = frame::make_dial_overlay(kDialOverlay, self.dial_overlay_list),
        .dial_overlay_list = {&self.needle_right.header, nullptr},
        .needle_right = frame::make_needle({
            .bitmap_id = kRightNeedle,
            .position = member.right_position,
            .pivot = member.needle.pivot,
            .needle_tip = member.needle.needle_tip,
            .token = second_engine_token(member.left_token),
            .callback = right_value_cb,
            .table = member.right_table,
            .max_degrees_per_second = member.needle.max_degrees_per_second,
            .next_element = self.needle_right_list,
        }),
        .needle_right_list = {&self.needle_left.header, nullptr},
        .needle_left = frame::make_needle({
            .bitmap_id = kLeftNeedle,
            .position = member.left_position,
            .pivot = member.needle.pivot,
            .needle_tip = member.needle.needle_tip,
            .token = member.left_token,
            .callback = left_value_cb,
            .table = member.left_table,
            .max_degrees_per_second = member.needle.max_degrees_per_second,
        }),
        .mouse_list = frame::make_tooltip_list(member.help_id),
    };
}

// Defined by each member.
extern const char gauge_name[];
extern const frame::ClampAndScale reading;
extern TwinNeedleRecords records;

}  // namespace engine
