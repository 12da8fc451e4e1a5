#include "host/bitmaps/rect.h"

#include <algorithm>

namespace host {

void merge_overlapping(std::vector<Rect>& rects) {
    std::erase_if(rects, [](const Rect& r) { return r.empty(); });
    // A merge can make a rectangle reach others it did not before, so look
    // again from the start until a whole pass merges nothing.
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size();) {
                if (overlap(rects[i], rects[j])) {
                    rects[i] = bounding(rects[i], rects[j]);
                    rects[j] = rects.back();
                    rects.pop_back();
                    merged = true;
                } else {
                    ++j;
                }
            }
        }
    }
}

void subtract(const Rect& r, const Rect& hole, std::vector<Rect>& out) {
    const Rect cut = intersection(r, hole);
    if (cut.empty()) {
        if (!r.empty()) out.push_back(r);
        return;
    }
    // The bands above and below the hole, full width; beside it, its height.
    const Rect parts[] = {{r.left, r.top, r.right, cut.top},
                          {r.left, cut.bottom, r.right, r.bottom},
                          {r.left, cut.top, cut.left, cut.bottom},
                          {cut.right, cut.top, r.right, cut.bottom}};
    for (const Rect& part : parts) {
        if (!part.empty()) out.push_back(part);
    }
}

}  // namespace host
