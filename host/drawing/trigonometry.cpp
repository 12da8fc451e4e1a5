// The methods and coefficients are those of fdlibm (Sun Microsystems, whose
// notice reads: "Permission to use, copy, modify, and distribute this
// software is freely granted, provided that this notice is preserved"):
// sine and cosine reduced to a quarter turn about a multiple of pi / 2 in
// three exact-as-can-be steps, then their minimax polynomials; the arc
// tangent reduced about atan(0.5), atan(1), atan(1.5) or infinity, then its
// polynomial in two interleaved halves. Constants are written in hexadecimal
// so that they are the same bits on every compiler.
#include "host/drawing/trigonometry.h"

#include <cmath>

namespace host {
namespace {

// pi / 2 in three parts: the first two with 33 significant bits, so that a
// whole number of quarter turns up to 2^20 times them is exact.
constexpr double kHalfPiHigh = 0x1.921fb54400000p+0;
constexpr double kHalfPiMiddle = 0x1.0b4611a600000p-34;
constexpr double kHalfPiLow = 0x1.3198a2e037073p-69;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
// Adding and taking away 1.5 x 2^52 rounds a smaller number to a whole one.
constexpr double kRoundingShift = 0x1.8p52;

// sin(r) = r + r^3 (S1 + r^2 (S2 + ...)) on [-pi/4, pi/4].
constexpr double kS1 = -0x1.5555555555549p-3;
constexpr double kS2 = 0x1.111111110f8a6p-7;
constexpr double kS3 = -0x1.a01a019c161d5p-13;
constexpr double kS4 = 0x1.71de357b1fe7dp-19;
constexpr double kS5 = -0x1.ae5e68a2b9cebp-26;
constexpr double kS6 = 0x1.5d93a5acfd57cp-33;

// cos(r) = 1 - r^2 / 2 + r^4 (C1 + r^2 (C2 + ...)) on [-pi/4, pi/4].
constexpr double kC1 = 0x1.555555555554cp-5;
constexpr double kC2 = -0x1.6c16c16c15177p-10;
constexpr double kC3 = 0x1.a01a019cb1590p-16;
constexpr double kC4 = -0x1.27e4f809c52adp-22;
constexpr double kC5 = 0x1.1ee9ebdb4b1c4p-29;
constexpr double kC6 = -0x1.8fae9be8838d4p-37;

// atan(0.5), atan(1), atan(1.5) and pi / 2, each as a high and a low part.
constexpr double kAtanHigh[] = {0x1.dac670561bb4fp-2, 0x1.921fb54442d18p-1, 0x1.f730bd281f69bp-1,
                                0x1.921fb54442d18p+0};
constexpr double kAtanLow[] = {0x1.a2b7f222f65e2p-56, 0x1.1a62633145c07p-55, 0x1.007887af0cbbdp-56,
                               0x1.1a62633145c07p-54};
// atan(t) = t - t^3 (T0 + t^2 (T1 + ...)) for |t| up to 7 / 16.
constexpr double kT[] = {0x1.555555555550dp-2,  -0x1.999999998ebc4p-3, 0x1.24924920083ffp-3,
                         -0x1.c71c6fe231671p-4, 0x1.745cdc54c206ep-4,  -0x1.3b0f2af749a6dp-4,
                         0x1.10d66a0d03d51p-4,  -0x1.dde2d52defd9ap-5, 0x1.97b4b24760debp-5,
                         -0x1.2b4442c6a6c2fp-5, 0x1.0ad3ae322da11p-6};
constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kPiLow = 0x1.1a62633145c07p-53;
// Below this atan(x) is x; from this on it is pi / 2.
constexpr double kTinyTangent = 0x1p-27;
constexpr double kHugeTangent = 0x1p66;

double sin_of_reduced(double r) {
    const double z = r * r;
    const double w = z * z;
    const double p = kS2 + z * (kS3 + z * kS4) + z * w * (kS5 + z * kS6);
    return r + z * r * (kS1 + z * p);
}

double cos_of_reduced(double r) {
    const double z = r * r;
    const double w = z * z;
    const double p = z * (kC1 + z * (kC2 + z * kC3)) + w * w * (kC4 + z * (kC5 + z * kC6));
    const double half_z = 0.5 * z;
    const double rest = 1.0 - half_z;
    return rest + (((1.0 - rest) - half_z) + z * p);
}

// x as r + quadrant pi / 2, r within about pi / 4, quadrant 0 to 3.
struct QuarterTurns {
    double r;
    int quadrant;
};

QuarterTurns reduced(double x) {
    if (std::fabs(x) <= kQuarterPi) return {x, 0};
    const double n = (x * kTwoOverPi + kRoundingShift) - kRoundingShift;
    const double r = ((x - n * kHalfPiHigh) - n * kHalfPiMiddle) - n * kHalfPiLow;
    const double quadrant = n - 4.0 * std::floor(n * 0.25);
    return {r, static_cast<int>(quadrant)};
}

}  // namespace

double plain_sin(double radians) {
    if (!std::isfinite(radians)) return radians - radians;  // not a number
    const QuarterTurns turns = reduced(radians);
    switch (turns.quadrant) {
        case 0:
            return sin_of_reduced(turns.r);
        case 1:
            return cos_of_reduced(turns.r);
        case 2:
            return -sin_of_reduced(turns.r);
        default:
            return -cos_of_reduced(turns.r);
    }
}

double plain_cos(double radians) {
    if (!std::isfinite(radians)) return radians - radians;
    const QuarterTurns turns = reduced(radians);
    switch (turns.quadrant) {
        case 0:
            return cos_of_reduced(turns.r);
        case 1:
            return -sin_of_reduced(turns.r);
        case 2:
            return -cos_of_reduced(turns.r);
        default:
            return sin_of_reduced(turns.r);
    }
}

double plain_atan(double x) {
    if (std::isnan(x)) return x + x;
    const bool negative = std::signbit(x);
    double a = std::fabs(x);
    if (a >= kHugeTangent)
        return negative ? -(kAtanHigh[3] + kAtanLow[3]) : kAtanHigh[3] + kAtanLow[3];
    int segment = -1;  // about 0
    double t = x;
    if (a < 0.4375) {
        if (a < kTinyTangent) return x;
    } else if (a < 0.6875) {
        segment = 0;
        t = (2.0 * a - 1.0) / (2.0 + a);
    } else if (a < 1.1875) {
        segment = 1;
        t = (a - 1.0) / (a + 1.0);
    } else if (a < 2.4375) {
        segment = 2;
        t = (a - 1.5) / (1.0 + 1.5 * a);
    } else {
        segment = 3;
        t = -1.0 / a;
    }
    const double z = t * t;
    const double w = z * z;
    const double odd =
        z * (kT[0] + w * (kT[2] + w * (kT[4] + w * (kT[6] + w * (kT[8] + w * kT[10])))));
    const double even = w * (kT[1] + w * (kT[3] + w * (kT[5] + w * (kT[7] + w * kT[9]))));
    if (segment < 0) return t - t * (odd + even);
    const double angle = kAtanHigh[segment] - ((t * (odd + even) - kAtanLow[segment]) - t);
    return negative ? -angle : angle;
}

double plain_atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const bool y_negative = std::signbit(y);
    const bool x_negative = std::signbit(x);
    const double half_pi = kAtanHigh[3];
    if (y == 0.0) {
        if (!x_negative) return y;  // +-0
        return y_negative ? -kPi : kPi;
    }
    if (x == 0.0) return y_negative ? -half_pi : half_pi;
    if (std::isinf(x)) {
        if (std::isinf(y)) {
            const double corner = x_negative ? 3.0 * kQuarterPi : kQuarterPi;
            return y_negative ? -corner : corner;
        }
        const double edge = x_negative ? kPi : 0.0;
        return y_negative ? -edge : edge;
    }
    if (std::isinf(y)) return y_negative ? -half_pi : half_pi;
    const double z = plain_atan(std::fabs(y / x));
    if (!x_negative) return y_negative ? -z : z;
    return y_negative ? (z - kPiLow) - kPi : kPi - (z - kPiLow);
}

}  // namespace host
