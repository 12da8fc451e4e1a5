/*
 * Finds what lies under a point by one pass over a gauge's flat mouse list, where a parent entry
 * opens a group, its children follow, and an end entry closes it. The list is measured first, so a
 * null or unterminated one yields an empty spot.
 */
#include "host/mouse/mouse_areas.h"

#include <optional>

namespace host {
namespace {

bool answers_left_click(const MOUSERECT& rect) {
    return rect.callback != nullptr && (rect.mouse_flags & MOUSE_LEFTSINGLE) != 0;
}

}  // namespace

bool covers_whole_face(const MOUSERECT& area) {
    return area.type == MOUSE_RECT_PARENT && area.x == 0 && area.y == 0 && area.width == 0 &&
           area.height == 0;
}

MouseBox mouse_box(const MOUSERECT& area, Size face_size) {
    if (covers_whole_face(area)) {
        return MouseBox{0.0, 0.0, static_cast<double>(face_size.width),
                        static_cast<double>(face_size.height)};
    }
    return MouseBox{static_cast<double>(area.x), static_cast<double>(area.y),
                    static_cast<double>(area.width), static_cast<double>(area.height)};
}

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
                in_parent = mouse_box(rect, face_size).holds(face_x, face_y);
                // The first parent holding the point settles the tooltip. A later parent leaves
                // that alone, but in_parent still lets its children compete for the click.
                if (in_parent && !spot.on_gauge) {
                    spot.on_gauge = true;
                    spot.help_id = rect.help_id;
                    spot.cursor = rect.cursor;
                    if (answers_left_click(rect)) spot.click_area = &rect;
                }
                break;
            case MOUSE_RECT_CHILD:
                if (in_parent && mouse_box(rect, face_size).holds(face_x, face_y) &&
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
