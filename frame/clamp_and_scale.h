// The value callback shape most needles share: the variable's value held
// within two limits, the upper tested first, then scaled.
//
// With v the current value: above the upper bound (strictly) the upper result;
// otherwise, where there is a lower limit, below its bound (strictly) the
// lower result; otherwise v scaled. Each result is its bound passed through
// the scaling, so the reading is continuous (check it with limits_are_scaled).
// Every step is one operation on 64-bit floats, in this order.
#pragma once

#include <optional>

namespace frame {

enum class Scaling {
    kUnchanged,
    kDivide,    // v / factor
    kMultiply,  // factor x v
};

struct Limit {
    double bound;
    double result;
};

struct ClampAndScale {
    Limit upper;
    std::optional<Limit> lower;  // none: values below zero pass through
    Scaling scaling = Scaling::kUnchanged;
    double factor = 1.0;
};

constexpr double scaled(const ClampAndScale& rule, double v) {
    switch (rule.scaling) {
        case Scaling::kDivide:
            return v / rule.factor;
        case Scaling::kMultiply:
            return rule.factor * v;
        case Scaling::kUnchanged:
            break;
    }
    return v;
}

constexpr double clamp_and_scale(const ClampAndScale& rule, double v) {
    if (v > rule.upper.bound) return rule.upper.result;
    if (rule.lower && v < rule.lower->bound) return rule.lower->result;
    return scaled(rule, v);
}

// True when each limit's result is its bound scaled, to the last bit.
constexpr bool limits_are_scaled(const ClampAndScale& rule) {
    const bool upper = scaled(rule, rule.upper.bound) == rule.upper.result;
    const bool lower = !rule.lower || scaled(rule, rule.lower->bound) == rule.lower->result;
    return upper && lower;
}

}  // namespace frame
