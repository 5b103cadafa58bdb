// The fast path of number editing: the few digits that a field shows,
// computed straight from the binary value with one double-precision
// operation, for the magnitudes where that provably gives what the exact
// path (decimal_digits.h: 41 significant digits correctly rounded, then
// halves away from zero) gives. Each function declines (nullopt) where it
// cannot be sure, and the caller then takes the exact path. Inline, so that
// a field of constant width and digits is edited without a call.
#pragma once

#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

// The error bounds below need every double operation rounded once to double,
// to nearest (the default mode, which nothing in the programs changes): no
// wider intermediate format, as on x86-64 with SSE.
static_assert(FLT_EVAL_METHOD == 0, "float and double operations must not use wider formats");
static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<float>::is_iec559);

namespace torva::fields {

// The most digits the fast path shows.
inline constexpr int kMaxShownDigits = 6;

// value = 0.D1..Dcount x 10^exponent, the digits as one integer with exactly
// `count` decimal digits (D1 is not 0), or 0 with exponent 0 for a zero.
struct ShownDigits {
  std::uint32_t digits;
  int exponent;
};

namespace shown_digits_detail {

// Why the fast path is exact.
//
// The exact path rounds the binary value x to X, its first 41 significant
// digits, then X to the shown digits with halves away from zero. For a
// scale s (the shown digits are X x 10^s rounded to an integer), that second
// step gives the integer nearest to Z = X x 10^s, halves away from zero.
// |X - x| is at most half a unit of the 41st digit, so Z lies within
// 10^-30 of Y = x x 10^s for every Y below 10^8, the only ones taken here.
//
// y = x x p, where p is 10^s in double: exact for s from 0 to 22 (5^22 <
// 2^53), correctly rounded for s from -22 to -1 (within 2^-53 of 10^s, and
// even an error of a unit in the last place would do). x is a float, exact
// in double, and the product is rounded once, so |y - Y| < Y x 2^-51 <
// 5e-8 for Y < 10^8. When y lies at least kRisk = 2^-20 from every
// half-integer, Y and Z lie strictly on the same side of the same
// half-integers as y, and rounding y gives the integer nearest to Z. Closer
// than that (an exact tie such as 0.125 in two digits, or a value just
// below or above one), the fast path declines.
inline constexpr int kMaxScale = 22;
inline constexpr double kRisk = 0x1p-20;

// 10^0 to 10^22, each exact.
inline constexpr std::array<double, kMaxScale + 1> kPowers = [] {
  std::array<double, kMaxScale + 1> powers{};
  double p = 1.0;
  for (double& power : powers) {
    power = p;
    p *= 10.0;
  }
  return powers;
}();

// 10^s for s from -22 to 22 at [s + 22]: the exact powers and their
// correctly rounded reciprocals (one division of exact values).
inline constexpr std::array<double, 2 * kMaxScale + 1> kScales = [] {
  std::array<double, 2 * kMaxScale + 1> scales{};
  for (int s = 0; s <= kMaxScale; ++s) {
    scales[static_cast<std::size_t>(kMaxScale + s)] = kPowers[static_cast<std::size_t>(s)];
    scales[static_cast<std::size_t>(kMaxScale - s)] = 1.0 / kPowers[static_cast<std::size_t>(s)];
  }
  return scales;
}();

inline constexpr std::array<std::uint32_t, kMaxShownDigits + 2> kIntegerPowers = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

// Rough powers of ten 10^-38 to 10^39, for a first guess only.
inline constexpr int kLowestGuess = -38;
inline constexpr std::array<double, 39 - kLowestGuess + 1> kRoughPowers = [] {
  std::array<double, 39 - kLowestGuess + 1> powers{};
  for (int k = kLowestGuess; k <= 39; ++k) {
    double p = 1.0;
    for (int i = 0; i < k; ++i) p *= 10.0;
    for (int i = 0; i > k; --i) p /= 10.0;
    powers[static_cast<std::size_t>(k - kLowestGuess)] = p;
  }
  return powers;
}();

// x x 10^scale in one double multiplication, |scale| <= 22.
inline double scaled(float magnitude, int scale) {
  return static_cast<double>(magnitude) * kScales[static_cast<std::size_t>(scale + kMaxScale)];
}

// The integer nearest to y, halves away from zero, for 0 <= y < 10^8 far
// enough from every half-integer; nullopt when too close to one.
inline std::optional<std::uint32_t> nearest_integer(double y) {
  const auto whole = static_cast<std::uint32_t>(y);
  const double fraction = y - whole;  // exact: whole is y without its fraction
  if (std::fabs(fraction - 0.5) < kRisk) return std::nullopt;
  return whole + (fraction > 0.5 ? 1u : 0u);
}

// A guess of the decimal exponent e of a normal x > 0 (10^(e-1) <= x <
// 10^e), right but for values within rounding of a power of ten. From x's
// binary exponent b, 2^b <= x < 2^(b+1): with g = floor(b x log10(2)) + 1
// (log10(2) ~ 1233 / 4096, which floors alike for every b of a normal
// single), e is g or g + 1, and x against 10^g tells which.
inline int guessed_exponent(float x, std::uint32_t bits) {
  const int binary = static_cast<int>(bits >> 23) - 127;
  const int guess = ((binary * 1233) >> 12) + 1;
  return guess + (x >= kRoughPowers[static_cast<std::size_t>(guess - kLowestGuess)] ? 1 : 0);
}

}  // namespace shown_digits_detail

// The exponent form's `count` digits (1 to kMaxShownDigits) of a finite
// magnitude >= 0, a carry out of D1 already taken into the exponent.
inline std::optional<ShownDigits> exponent_form_digits(float magnitude, int count) {
  using namespace shown_digits_detail;
  if (count < 1 || count > kMaxShownDigits) return std::nullopt;
  if (magnitude == 0.0f) return ShownDigits{0, 0};
  const auto bits = std::bit_cast<std::uint32_t>(magnitude);
  if ((bits >> 23) == 0) return std::nullopt;  // subnormal: beyond the scales anyway

  // Guess the exponent e, scale x to Y = x x 10^(count - e) and let Y say
  // whether the guess was right. Accepted only when y >= 10^(count-1) and
  // the rounded integer n is at most 10^count; then with X and Z as above:
  //  - Z in [10^(count-1), 10^count): e is X's exponent and n its digits;
  //  - Z >= 10^count: X has exponent e + 1, n = 10^count, so Z < 10^count +
  //    0.5 and X's digits round to 10^(count-1): the carry below gives that;
  //  - Z < 10^(count-1): then Z > 10^(count-1) - 10^-8 (as y is not below),
  //    X has exponent e - 1 and its digits carry into 10^(count-1) with
  //    exponent e, which is n and e.
  const auto top = kIntegerPowers[static_cast<std::size_t>(count)];
  int e = guessed_exponent(magnitude, bits);
  for (int tries = 0; tries < 3; ++tries) {
    const int scale = count - e;
    if (scale < -kMaxScale || scale > kMaxScale) return std::nullopt;
    const double y = scaled(magnitude, scale);
    if (y < kPowers[static_cast<std::size_t>(count - 1)]) {
      --e;
      continue;
    }
    if (y >= kPowers[static_cast<std::size_t>(count + 1)]) {
      ++e;
      continue;
    }
    const std::optional<std::uint32_t> n = nearest_integer(y);
    if (!n) return std::nullopt;
    if (*n > top) {
      ++e;
      continue;
    }
    if (*n == top) return ShownDigits{top / 10, e + 1};
    return ShownDigits{*n, e};
  }
  return std::nullopt;
}

// The magnitude times 10^decimals, rounded to an integer with halves away
// from zero, for a finite magnitude >= 0 whose product stays below 10^7 (the
// fixed form of G15.5E2) and decimals from 0 to 22.
inline std::optional<std::uint32_t> fixed_form_digits(float magnitude, int decimals) {
  using namespace shown_digits_detail;
  if (decimals < 0 || decimals > kMaxScale) return std::nullopt;
  const double y = scaled(magnitude, decimals);
  if (!(y < kPowers[7])) return std::nullopt;
  return nearest_integer(y);
}

}  // namespace torva::fields
