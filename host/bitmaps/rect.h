// Rectangles of canvas pixels, and the lists of them a frame redraws.
#pragma once

#include <cstdint>
#include <vector>

namespace host {

// Columns [left, right) and rows [top, bottom) of a canvas.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return empty() ? 0 : right - left; }
    int height() const { return empty() ? 0 : bottom - top; }
    std::int64_t area() const { return static_cast<std::int64_t>(width()) * height(); }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The pixels in both; an empty rectangle when there are none.
inline Rect intersection(const Rect& a, const Rect& b) {
    const Rect both{.left = a.left > b.left ? a.left : b.left,
                    .top = a.top > b.top ? a.top : b.top,
                    .right = a.right < b.right ? a.right : b.right,
                    .bottom = a.bottom < b.bottom ? a.bottom : b.bottom};
    return both.empty() ? Rect{} : both;
}

inline bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom &&
           !a.empty() && !b.empty();
}

// The smallest rectangle holding both; an empty one adds nothing.
inline Rect bounding(const Rect& a, const Rect& b) {
    if (a.empty()) return b.empty() ? Rect{} : b;
    if (b.empty()) return a;
    return Rect{.left = a.left < b.left ? a.left : b.left,
                .top = a.top < b.top ? a.top : b.top,
                .right = a.right > b.right ? a.right : b.right,
                .bottom = a.bottom > b.bottom ? a.bottom : b.bottom};
}

// Merges the rectangles until no two overlap: two that overlap become the
// smallest rectangle holding both. Empty ones are dropped. Every pixel of the
// given rectangles is in the result.
void merge_overlapping(std::vector<Rect>& rects);

// Appends to `out` the parts of `r` outside `hole`: at most four rectangles,
// none overlapping another.
void subtract(const Rect& r, const Rect& hole, std::vector<Rect>& out);

}  // namespace host
