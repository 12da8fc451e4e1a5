// Where and how a gauge is drawn: its face's top-left corner on the canvas,
// how many canvas pixels one face pixel spans in x and in y, and the light.
#pragma once

namespace host {

struct Placement {
    double x = 0.0;
    double y = 0.0;
    double scale_x = 1.0;
    double scale_y = 1.0;
    friend bool operator==(const Placement&, const Placement&) = default;
};

// By day every element shows as painted; by night the luminous elements keep
// their full brightness and the others are dimmed.
enum class Lighting { day, night };

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Where a face of `face` pixels goes for its gauge to fill `box` with its
// corner at (x, y): each axis scaled on its own (by 1 for a face of no size).
inline Placement placement_filling(double x, double y, Size box, Size face) {
    return Placement{
        .x = x,
        .y = y,
        .scale_x = face.width > 0 ? static_cast<double>(box.width) / face.width : 1.0,
        .scale_y = face.height > 0 ? static_cast<double>(box.height) / face.height : 1.0};
}

}  // namespace host
