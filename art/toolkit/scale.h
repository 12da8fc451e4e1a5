// A scale: where the mark for a value lies around the point a needle turns
// about.
//
// The scale of a needle is read from its own records: the mark for value v
// lies in the direction host::needle_direction gives for v, seen from the
// needle's position, so the needle points at the painted mark for every value,
// whatever the table's order or spacing and wherever the pivot lies on the
// face. A linear scale serves pictures that no table describes (a compass
// card, a selector knob's labels).
#pragma once

#include <functional>
#include <utility>

#include "art/toolkit/geometry.h"
#include "frame/abi.h"

namespace art {

class Scale {
  public:
    static Scale of_needle(const ELEMENT_NEEDLE& needle);
    // The same within the table's values; beyond its lowest and highest
    // values the scale goes on at the rate of the table's end segment there,
    // for dials painted further than the needle can turn. For tables whose
    // values rise or fall from row to row.
    static Scale of_needle_continued(const ELEMENT_NEEDLE& needle);
    // Angles (radians, clockwise, 0 pointing right) growing in proportion to
    // the value: value_a lies at angle_a, value_b at angle_b.
    static Scale linear(Point centre, double value_a, double angle_a, double value_b,
                        double angle_b);

    Point centre() const { return centre_; }
    double angle(double value) const { return angle_of_(value); }
    Point at(double value, double radius) const { return polar(centre_, angle(value), radius); }

  private:
    Scale(Point centre, std::function<double(double)> angle_of)
        : centre_(centre), angle_of_(std::move(angle_of)) {}

    Point centre_;
    std::function<double(double)> angle_of_;
};

}  // namespace art
