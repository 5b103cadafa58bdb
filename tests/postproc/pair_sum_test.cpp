#include "postproc/pair_sum.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>

#include "tests/fields/float_bits.h"

namespace torva::postproc {
namespace {

using fields::bits_of;
using fields::from_bits;

// Zeros, exact sums, gradual underflow, overflow and non-finite operands.
TEST(WeightedPairSum, SpecialValues) {
  struct Case {
    float a, x, b, y;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {0.5f, 2.0f, 0.25f, 4.0f, 0x40000000},   // 1 + 1
      {1.0f, 3.0f, -1.0f, 3.0f, 0x00000000},   // cancellation gives +0
      {-0.0f, 1.0f, 1.0f, -0.0f, 0x80000000},  // -0 + -0
      {0.0f, 1.0f, -1.0f, 0.0f, 0x00000000},   // +0 + -0
      {FLT_MAX, 1.0f, FLT_MAX, 1.0f, 0x7F800000},
      {0x1p-75f, 0x1p-75f, 0.0f, 0.0f, 0x00000000},    // 2^-150: a tie, to even (zero)
      {0x1.8p-75f, 0x1p-75f, 0.0f, 0.0f, 0x00000001},  // 1.5 * 2^-150
      {-1.0f, from_bits(1), 0.0f, 0.0f, 0x80000001},   // smallest subnormal
      {0x1p-70f, 0x1p-80f, -0x1p-70f, 0x1p-80f, 0x00000000},
      {INFINITY, 1.0f, 1.0f, 5.0f, 0x7F800000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bits_of(weighted_pair_sum(c.a, c.x, c.b, c.y)), c.expected)
        << std::hexfloat << c.a << " * " << c.x << " + " << c.b << " * " << c.y;
  }
  EXPECT_TRUE(std::isnan(weighted_pair_sum(INFINITY, 0.0f, 1.0f, 1.0f)));
  EXPECT_TRUE(std::isnan(weighted_pair_sum(INFINITY, 1.0f, -1.0f, INFINITY)));
  EXPECT_TRUE(std::isnan(weighted_pair_sum(NAN, 1.0f, 1.0f, 1.0f)));
}

// (1 + 2^-23)(1 - 2^-24) = 1 + 2^-24 - 2^-47, which lies just below the
// single midpoint between 1 and 1 + 2^-23. A second product puts the sum a
// little above that midpoint.
TEST(WeightedPairSum, RoundsTwiceLikeExtendedPrecision) {
  const float a = 1.0f + 0x1p-23f;
  const float x = 1.0f - 0x1p-24f;
  // Sum 1 + 2^-24 + 2^-60: the 64-bit rounding keeps the 2^-60, so the sum
  // stays above the midpoint and rounds up; a double sum would lose it, land
  // on the midpoint and round to even (down).
  EXPECT_EQ(bits_of(weighted_pair_sum(a, x, 0x1p-47f, 1.0f + 0x1p-13f)), 0x3F800001u);
  EXPECT_EQ(bits_of(static_cast<float>(static_cast<double>(a) * x + 0x1p-47 * (1.0 + 0x1p-13))),
            0x3F800000u);
  // Sum 1 + 2^-24 + 2^-66: an eighth of a 64-bit step above the midpoint, so
  // the 64-bit value is the midpoint itself, which rounds to even (down),
  // although the exact sum rounded once would go up.
  EXPECT_EQ(bits_of(weighted_pair_sum(a, x, 0x1p-47f, 1.0f + 0x1p-19f)), 0x3F800000u);
}

#if defined(__x86_64__) && LDBL_MANT_DIG == 64 && !defined(_WIN32)
// The reference: x87 extended precision, where a long double sum of the two
// exact products is rounded to 64 bits, then converted to single.
float extended_reference(float a, float x, float b, float y) {
  const long double p = static_cast<long double>(a) * x;
  const long double q = static_cast<long double>(b) * y;
  return static_cast<float>(p + q);
}

void expect_like_extended(float a, float x, float b, float y) {
  const float want = extended_reference(a, x, b, y);
  const float got = weighted_pair_sum(a, x, b, y);
  if (std::isnan(want)) {
    ASSERT_TRUE(std::isnan(got));
  } else {
    ASSERT_EQ(bits_of(got), bits_of(want))
        << std::hexfloat << a << " * " << x << " + " << b << " * " << y;
  }
}

TEST(WeightedPairSum, MatchesExtendedPrecisionOnRandomPairs) {
  std::mt19937_64 rng(20260101);
  auto any_bits = [&] { return from_bits(static_cast<std::uint32_t>(rng())); };
  // Values of one magnitude band, signs mixed: where cancellation and ties happen.
  auto near = [&](int exponent) {
    return std::ldexp(1.0f + static_cast<float>(rng() % 0x800000) * 0x1p-23f, exponent) *
           ((rng() & 1) != 0 ? -1.0f : 1.0f);
  };
  for (int i = 0; i < 1'000'000; ++i) {
    expect_like_extended(any_bits(), any_bits(), any_bits(), any_bits());
    const int e = static_cast<int>(rng() % 60) - 30;
    const int d = static_cast<int>(rng() % 100) - 50;
    expect_like_extended(near(e), near(0), near(e + d), near(0));
    // Weights as the percentile rule has them, on positive values.
    const float w = static_cast<float>(rng() % 1000) * 0.001f;
    expect_like_extended(1.0f - w, std::fabs(near(e)), w, std::fabs(near(e - 1)));
  }
}

// Sums placed on and around single midpoints and 64-bit midpoints: the
// second product is chosen so that the exact sum lands within a few units
// of the 64-bit grid of a single midpoint.
TEST(WeightedPairSum, MatchesExtendedPrecisionNearTies) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200'000; ++i) {
    const float a = from_bits(0x3F000000u | static_cast<std::uint32_t>(rng() % 0x800000));
    const float x = from_bits(0x3F000000u | static_cast<std::uint32_t>(rng() % 0x800000));
    const double p = static_cast<double>(a) * x;  // exact, 48 bits
    // Distance from p to the nearest single midpoint above it.
    const float below = static_cast<float>(p);
    const double step = std::ldexp(1.0, std::ilogb(below) - 23);
    const double midpoint = static_cast<double>(below) + step / 2;
    const int shift = static_cast<int>(rng() % 50);
    for (int k = -2; k <= 2; ++k) {
      // b * y close to midpoint - p, give or take a few units near 2^-(64 + shift).
      const double gap = midpoint - p;
      const float b = static_cast<float>(std::ldexp(1.0, -shift));
      float y = static_cast<float>(gap / b);
      for (int t = 0; t < k + 2; ++t) y = std::nextafter(y, k < 0 ? -INFINITY : INFINITY);
      expect_like_extended(a, x, b, y);
      expect_like_extended(a, x, -b, -y);
      expect_like_extended(a, x, std::ldexp(1.0f, -40 - shift),
                           static_cast<float>(k) * std::ldexp(1.0f, -20));
    }
  }
}
#endif

}  // namespace
}  // namespace torva::postproc
