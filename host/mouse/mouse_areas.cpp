#include "host/mouse/mouse_areas.h"

#include <optional>

namespace host {
namespace {

struct Box {
    double x, y, width, height;
    bool holds(double px, double py) const {
        return px >= x && px < x + width && py >= y && py < y + height;
    }
};

// A parent's all-zero box covers the face.
Box area_of(const MOUSERECT& rect, Size face_size) {
    const bool whole_face = rect.x == 0 && rect.y == 0 && rect.width == 0 && rect.height == 0;
    if (rect.type == MOUSE_RECT_PARENT && whole_face) {
        return Box{0.0, 0.0, static_cast<double>(face_size.width),
                   static_cast<double>(face_size.height)};
    }
    return Box{static_cast<double>(rect.x), static_cast<double>(rect.y),
               static_cast<double>(rect.width), static_cast<double>(rect.height)};
}

bool answers_left_click(const MOUSERECT& rect) {
    return rect.callback != nullptr && (rect.mouse_flags & MOUSE_LEFTSINGLE) != 0;
}

}  // namespace

std::optional<std::size_t> mouse_list_length(const MOUSERECT* list) {
    if (list == nullptr) return std::nullopt;
    for (std::size_t i = 0; i < kMaxMouseRects; ++i) {
        if (list[i].type == MOUSE_RECT_EOL) return i;
    }
    return std::nullopt;
}

MouseSpot mouse_spot(const MOUSERECT* list, Size face_size, double face_x, double face_y) {
    MouseSpot spot;
    const auto length = mouse_list_length(list);
    if (!length) return spot;
    bool in_parent = false;
    for (std::size_t i = 0; i < *length; ++i) {
        const MOUSERECT& rect = list[i];
        switch (rect.type) {
            case MOUSE_RECT_PARENT:
                in_parent = area_of(rect, face_size).holds(face_x, face_y);
                if (in_parent && !spot.on_gauge) {
                    spot.on_gauge = true;
                    spot.help_id = rect.help_id;
                    spot.cursor = rect.cursor;
                    if (answers_left_click(rect)) spot.click_area = &rect;
                }
                break;
            case MOUSE_RECT_CHILD:
                if (in_parent && area_of(rect, face_size).holds(face_x, face_y) &&
                    answers_left_click(rect)) {
                    // The first click area under the point takes the click.
                    if (spot.click_area == nullptr || spot.click_area->type == MOUSE_RECT_PARENT) {
                        spot.click_area = &rect;
                        spot.cursor = rect.cursor;
                    }
                }
                break;
            case MOUSE_RECT_END_PARENT:
                in_parent = false;
                break;
            default:
                break;
        }
    }
    return spot;
}

}  // namespace host
