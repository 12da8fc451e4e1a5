// What the two dual-engine gauges share: one frame, one geometry and one pair
// of needle pictures. Each shows both engines on one dial: the face, then the
// second engine's needle, then the first engine's needle on top where they
// cross; a mouse list with neither tooltip nor click area. Each needle
// carries its own nonlinearity table and answers only to its own engine's
// variables.
//
// A member makes its records with make_records from its description and
// defines its own callbacks, standalone variables, gauge header and module
// description.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "frame/elements.h"
#include "frame/gauge_frame.h"
#include "frame/mouse_lists.h"

namespace dual_engine {

enum Bitmap : std::uint32_t {
    kFace = 200,
    kNeedleEngine1 = 300,
    kNeedleEngine2 = 400,
};

inline constexpr std::uint32_t kDefaultSizeMm = 181;

// Both needles turn about one point of the face.
inline constexpr PIXPOINT kNeedlePosition = {155, 156};
inline constexpr PIXPOINT kNeedlePivot = {17, 10};
inline constexpr PIXPOINT kNeedleTip = {135, 10};
inline constexpr std::uint32_t kNeedleDegreesPerSecond = 6;

using Table = std::array<NONLINEARITY, 8>;

// What sets one member apart: each needle's token, callback and table.
struct DualEngineMember {
    std::uint32_t token_engine1;
    std::uint32_t token_engine2;
    ValueCallback callback_engine1;
    ValueCallback callback_engine2;
    std::span<NONLINEARITY> table_engine1;
    std::span<NONLINEARITY> table_engine2;
};

// All element and mouse records of one member, as one block of module data.
struct DualEngineRecords {
    ELEMENT_HEADER* head_element;
    ELEMENT_STATIC_IMAGE face;
    ELEMENT_HEADER* face_list[2];
    ELEMENT_NEEDLE needle_engine2;
    ELEMENT_HEADER* needle_engine2_list[2];
    ELEMENT_NEEDLE needle_engine1;
    frame::TooltipList mouse_list;
};

constexpr ELEMENT_NEEDLE make_needle(std::uint32_t bitmap_id, std::uint32_t token,
                                     ValueCallback callback, std::span<NONLINEARITY> table,
                                     ELEMENT_HEADER** next_element) {
    return frame::make_needle({
        .bitmap_id = bitmap_id,
        .position = kNeedlePosition,
        .pivot = kNeedlePivot,
        .needle_tip = kNeedleTip,
        .token = token,
        .callback = callback,
        .table = table,
        .max_degrees_per_second = kNeedleDegreesPerSecond,
        .image_flags = frame::kErasedImageFlags,
        .next_element = next_element,
    });
}

// The records of a member, linked among themselves inside `self`, the
// module-level block they are made for.
constexpr DualEngineRecords make_records(DualEngineRecords& self, const DualEngineMember& member) {
    return DualEngineRecords{
        .head_element = &self.face.header,
        .face = frame::make_face(kFace, self.face_list),
        .face_list = {&self.needle_engine2.header, nullptr},
        .needle_engine2 = make_needle(kNeedleEngine2, member.token_engine2, member.callback_engine2,
                                      member.table_engine2, self.needle_engine2_list),
        .needle_engine2_list = {&self.needle_engine1.header, nullptr},
        .needle_engine1 = make_needle(kNeedleEngine1, member.token_engine1, member.callback_engine1,
                                      member.table_engine1, nullptr),
        .mouse_list = frame::make_tooltip_list(frame::kNoTooltip),
    };
}

}  // namespace dual_engine
