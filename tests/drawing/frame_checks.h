// What every frame of a sequence is held to: the pixels of the whole frame
// drawn from nothing, to the bit; no pixel touched outside the rectangles
// the frame hands back, which lie inside the canvas and do not overlap; no
// rectangle at all where nothing changed; and the same frame drawn whole by
// FrameDrawer::draw_full (the background laid only around the faces).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/bitmaps/canvas.h"
#include "host/bitmaps/rect.h"
#include "host/gauge/frame_drawing.h"
#include "tests/drawing/frame_sequences.h"

namespace frame_tests {

// Where two canvases of one size first differ, or an empty text.
inline std::string first_difference(const host::Canvas& a, const host::Canvas& b) {
    if (a.width != b.width || a.height != b.height) {
        return "sizes " + std::to_string(a.width) + " x " + std::to_string(a.height) + " and " +
               std::to_string(b.width) + " x " + std::to_string(b.height);
    }
    if (a.pixels == b.pixels) return "";
    std::size_t count = 0, first = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        if (a.pixels[i] == b.pixels[i]) continue;
        if (count++ == 0) first = i;
    }
    return std::to_string(count) + " pixels differ, the first at (" +
           std::to_string(first % a.width) + ", " + std::to_string(first / a.width) + ")";
}

inline bool inside_any(const std::vector<host::Rect>& rects, int x, int y) {
    for (const host::Rect& r : rects) {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
}

class FrameChecks {
  public:
    void check(Scene& scene, int index, const Step& step, const host::Canvas& canvas,
               const std::vector<host::Rect>& redrawn) {
        SCOPED_TRACE(scene.name + ", frame " + std::to_string(index) + ": " + step.what);
        const host::Canvas whole = whole_frame(scene);
        EXPECT_EQ(first_difference(canvas, whole), "") << "the frame against the whole frame";

        const host::Rect all{.left = 0, .top = 0, .right = canvas.width, .bottom = canvas.height};
        for (std::size_t i = 0; i < redrawn.size(); ++i) {
            EXPECT_FALSE(redrawn[i].empty());
            EXPECT_EQ(host::intersection(redrawn[i], all), redrawn[i]) << "rectangle " << i;
            for (std::size_t j = i + 1; j < redrawn.size(); ++j) {
                EXPECT_FALSE(host::overlap(redrawn[i], redrawn[j]))
                    << "rectangles " << i << ", " << j;
            }
        }
        if (previous_.width == canvas.width && previous_.height == canvas.height) {
            std::size_t touched = 0;
            for (int y = 0; y < canvas.height; ++y) {
                for (int x = 0; x < canvas.width; ++x) {
                    if (canvas.at(x, y) != previous_.at(x, y) && !inside_any(redrawn, x, y)) {
                        ++touched;
                    }
                }
            }
            EXPECT_EQ(touched, 0u) << "pixels changed outside the rectangles redrawn";
        }
        if (step.still) {
            EXPECT_TRUE(redrawn.empty()) << redrawn.size() << " rectangles redrawn";
        }
        ++(redrawn.empty() ? still_frames_ : moving_frames_);
        previous_ = canvas;

        if (full_canvas_.width != canvas.width || full_canvas_.height != canvas.height) {
            full_canvas_ = host::Canvas(canvas.width, canvas.height, host::make_pixel(255, 0, 255));
        }
        full_.draw_full(full_canvas_, scene.placed, scene.background, scene.lighting);
        EXPECT_EQ(first_difference(full_canvas_, whole), "")
            << "a full frame against the whole frame";
    }

    int still_frames() const { return still_frames_; }
    int moving_frames() const { return moving_frames_; }

  private:
    host::Canvas previous_;
    host::FrameDrawer full_;
    host::Canvas full_canvas_;
    int still_frames_ = 0;
    int moving_frames_ = 0;
};

}  // namespace frame_tests
