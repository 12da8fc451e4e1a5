// The host's own sine, cosine and arc tangent: within two units in the last
// place of the system's (glibc natively, the C runtime under Wine) over the
// angles a gauge uses, exact where the answer is, and the same bits on both
// builds: a digest of their results over a grid of arguments is recorded
// here, so the Windows build under Wine must reach the very same bits as the
// native one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "host/drawing/trigonometry.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Units in the last place between two doubles of the same sign.
std::int64_t ulps_apart(double a, double b) {
    if (a == b) return 0;
    std::int64_t ia = 0, ib = 0;
    std::memcpy(&ia, &a, sizeof a);
    std::memcpy(&ib, &b, sizeof b);
    if ((ia < 0) != (ib < 0)) return INT64_MAX;
    return ia > ib ? ia - ib : ib - ia;
}

// Within two units in the last place, or within 2^-60 of each other where the
// result is near zero (where a unit in the last place means nothing).
::testing::AssertionResult close(double ours, double theirs, double argument) {
    if (std::fabs(ours - theirs) <= 0x1p-60 || ulps_apart(ours, theirs) <= 2) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "at " << argument << ": " << ours << " against " << theirs;
}

TEST(Trigonometry, SineAndCosineFollowTheSystemsOverManyTurns) {
    // Every angle a card or a needle takes, and a few turns either side.
    for (int i = -200000; i <= 200000; ++i) {
        const double x = i * (8.0 * kPi / 200000.0) + 1e-3;
        ASSERT_TRUE(close(host::plain_sin(x), std::sin(x), x));
        ASSERT_TRUE(close(host::plain_cos(x), std::cos(x), x));
    }
}

TEST(Trigonometry, ArcTangentFollowsTheSystemsInEveryQuadrant) {
    // The differences of face points a table gives, and fractions of a pixel.
    for (int y = -300; y <= 300; y += 3) {
        for (int x = -300; x <= 300; x += 7) {
            ASSERT_TRUE(close(host::plain_atan2(y, x), std::atan2(y, x), y * 1000.0 + x));
            const double fy = y + 0.25, fx = x - 0.125;
            ASSERT_TRUE(close(host::plain_atan2(fy, fx), std::atan2(fy, fx), fy * 1000.0 + fx));
        }
    }
    for (double t = 1e-10; t < 1e10; t *= 1.37) {
        ASSERT_TRUE(close(host::plain_atan(t), std::atan(t), t));
        ASSERT_TRUE(close(host::plain_atan(-t), std::atan(-t), -t));
    }
}

TEST(Trigonometry, ExactWhereTheAnswerIs) {
    EXPECT_EQ(host::plain_sin(0.0), 0.0);
    EXPECT_EQ(host::plain_cos(0.0), 1.0);
    EXPECT_EQ(host::plain_atan2(0.0, 1.0), 0.0);
    EXPECT_EQ(host::plain_atan2(0.0, -1.0), kPi);
    EXPECT_EQ(host::plain_atan2(-0.0, -1.0), -kPi);
    EXPECT_EQ(host::plain_atan2(1.0, 0.0), kPi / 2.0);
    EXPECT_EQ(host::plain_atan2(-1.0, 0.0), -kPi / 2.0);
    EXPECT_EQ(host::plain_atan2(5.0, 5.0), kPi / 4.0);
    EXPECT_EQ(host::plain_atan2(-5.0, -5.0), -3.0 * kPi / 4.0);
    EXPECT_TRUE(std::isnan(host::plain_sin(INFINITY)));
    EXPECT_TRUE(std::isnan(host::plain_cos(NAN)));
    EXPECT_TRUE(std::isnan(host::plain_atan2(NAN, 1.0)));
    EXPECT_EQ(host::plain_atan(INFINITY), kPi / 2.0);
}

// FNV-1a over the bits of each result.
struct Digest {
    std::uint64_t value = 0xcbf29ce484222325ULL;
    void add(double x) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &x, sizeof x);
        for (int i = 0; i < 8; ++i) {
            value = (value ^ ((bits >> (8 * i)) & 0xFF)) * 0x100000001b3ULL;
        }
    }
};

// Recorded from the native build; the Windows build must reach the same bits.
constexpr std::uint64_t kRecordedDigest = 0x3b35846da5192a21;

TEST(Trigonometry, GiveTheSameBitsOnEveryBuild) {
    Digest digest;
    for (int i = -20000; i <= 20000; ++i) {
        const double x = i * 0.000987654321 + i * 1e-9;
        digest.add(host::plain_sin(x));
        digest.add(host::plain_cos(x));
        digest.add(host::plain_atan2(x, 0.75 - x * 0.5));
        digest.add(host::plain_atan(x * 37.0));
    }
    digest.add(host::plain_sin(3e7));
    digest.add(host::plain_cos(-1e15));
    EXPECT_EQ(digest.value, kRecordedDigest) << std::hex << "0x" << digest.value;
}

}  // namespace
