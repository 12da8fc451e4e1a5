// The host's own sine, cosine and arc tangent, worked out with IEEE double
// additions, multiplications and divisions alone, in a fixed order, so that
// every build turns a needle or a card by the same angle to the last bit.
// The system's maths libraries (glibc natively, the C runtime on Windows)
// round some results differently, and a needle turned by an angle one unit in
// the last place apart can land a pixel differently. Accurate to about one
// unit in the last place over the angles a gauge uses; for an angle beyond
// kLargestAccurateAngle the answer is the same on every build but less
// accurate. The readings of the modules do not depend on these: only the
// host's drawing geometry does.
#pragma once

namespace host {

// Beyond this many radians the reduction by quarter turns loses accuracy.
inline constexpr double kLargestAccurateAngle = 1048576.0;  // 2^20

double plain_sin(double radians);
double plain_cos(double radians);
// The direction of (x, y) from the origin, in (-pi, pi], as atan2.
double plain_atan2(double y, double x);
double plain_atan(double x);

}  // namespace host
