// Fixed faces: gauges without a moving part, variable, callback or mouse
// list; the frame's routines alone drive them.
//
// A member defines `gauge_name` and `head_element`, pointing at a face made
// with face_alone() or at the face of a FaceWithDial made with
// face_with_dial(); the shared code (fixed_face.cpp) supplies the gauge
// header and the module description.
#pragma once

#include <cstdint>

#include "frame/abi.h"
#include "frame/elements.h"
#include "frame/gauge_frame.h"

namespace fixed_face {

enum Bitmap : std::uint32_t { kFace = 1000, kDialOverlay = 2000 };

// The face by itself: a tree of one element.
constexpr ELEMENT_STATIC_IMAGE face_alone() {
    return frame::make_face(kFace, nullptr);
}

// A face with its dial drawn luminous over it.
struct FaceWithDial {
    ELEMENT_STATIC_IMAGE face;
    ELEMENT_HEADER* face_list[2];
    ELEMENT_ICON dial_overlay;
};

// The records linked among themselves inside `self`, the module-level block
// they are made for.
constexpr FaceWithDial face_with_dial(FaceWithDial& self) {
    return FaceWithDial{
        .face = frame::make_face(kFace, self.face_list),
        .face_list = {&self.dial_overlay.header, nullptr},
        .dial_overlay = frame::make_dial_overlay(kDialOverlay, nullptr),
    };
}

// Defined by each member.
extern const char gauge_name[];
extern ELEMENT_HEADER* head_element;

}  // namespace fixed_face
