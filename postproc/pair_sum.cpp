#include "postproc/pair_sum.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace torva::postproc {

namespace {

// Unsigned 128-bit integer: as much as the aligned sum of two 48-bit
// products can need (see below).
struct U128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
};

int bit_length(U128 v) {
  return v.hi != 0 ? 128 - std::countl_zero(v.hi) : 64 - std::countl_zero(v.lo);
}

U128 shift_left(std::uint64_t v, int n) {  // 0 <= n < 128 - 48
  if (n == 0) return {0, v};
  if (n >= 64) return {v << (n - 64), 0};
  return {v >> (64 - n), v << n};
}

U128 add(U128 a, U128 b) {
  U128 r{a.hi + b.hi, a.lo + b.lo};
  if (r.lo < a.lo) ++r.hi;
  return r;
}

U128 subtract(U128 a, U128 b) {  // a >= b
  U128 r{a.hi - b.hi, a.lo - b.lo};
  if (a.lo < b.lo) --r.hi;
  return r;
}

bool less(U128 a, U128 b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }

// A finite single value as sign, integer significand and binary exponent:
// value = significand * 2^exponent.
struct Split {
  bool negative;
  std::uint64_t significand;
  int exponent;
};

Split split(float f) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
  const std::uint32_t field = (bits >> 23) & 0xFF;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  if (field == 0) return {(bits >> 31) != 0, fraction, -149};
  return {(bits >> 31) != 0, fraction | 0x800000u, static_cast<int>(field) - 150};
}

Split exact_product(float a, float x) {
  const Split p = split(a);
  const Split q = split(x);
  return {p.negative != q.negative, p.significand * q.significand, p.exponent + q.exponent};
}

int top_bit(const Split& s) { return s.exponent + 63 - std::countl_zero(s.significand); }

// Rounds magnitude * 2^exponent (magnitude < 2^64) to single precision, to
// nearest with ties to even, with gradual underflow and overflow to infinity.
float round_to_single(bool negative, std::uint64_t magnitude, int exponent) {
  const int top = exponent + 63 - std::countl_zero(magnitude);
  const int lowest = top - 23 > -149 ? top - 23 : -149;  // exponent of the last kept bit
  const int drop = lowest - exponent;
  std::uint64_t kept = magnitude;
  int scale = exponent;
  if (drop > 0) {
    std::uint64_t rest;
    std::uint64_t half;
    if (drop > 64) {
      kept = 0;
      rest = 0;  // below half of the smallest step: rounds to zero
      half = 1;
    } else if (drop == 64) {
      kept = 0;
      rest = magnitude;
      half = std::uint64_t{1} << 63;
    } else {
      kept = magnitude >> drop;
      rest = magnitude & ((std::uint64_t{1} << drop) - 1);
      half = std::uint64_t{1} << (drop - 1);
    }
    if (rest > half || (rest == half && (kept & 1) != 0)) ++kept;
    scale = lowest;
  }
  const float value = std::ldexp(static_cast<float>(kept), scale);  // exact or overflow
  return negative ? -value : value;
}

}  // namespace

float weighted_pair_sum(float a, float x, float b, float y) {
  if (!std::isfinite(a) || !std::isfinite(x) || !std::isfinite(b) || !std::isfinite(y)) {
    // Only NaN and infinite results remain possible; double arithmetic gives them.
    const double sum = static_cast<double>(a) * x + static_cast<double>(b) * y;
    return static_cast<float>(sum);
  }
  Split p = exact_product(a, x);
  Split q = exact_product(b, y);
  if (p.significand == 0 && q.significand == 0) {
    return p.negative && q.negative ? -0.0f : 0.0f;
  }
  if (p.significand != 0 && q.significand != 0) {
    // A term more than 70 binary places below the other only decides the
    // direction of a rounding, never its size: one bit of the same sign at
    // that depth rounds the same. This keeps the aligned sum within 118 bits.
    const int tp = top_bit(p);
    const int tq = top_bit(q);
    if (tp - tq > 70) q = {q.negative, 1, tp - 70};
    if (tq - tp > 70) p = {p.negative, 1, tq - 70};
  }
  int base = p.exponent < q.exponent ? p.exponent : q.exponent;
  if (p.significand == 0) base = q.exponent;
  if (q.significand == 0) base = p.exponent;
  const U128 u = p.significand == 0 ? U128{} : shift_left(p.significand, p.exponent - base);
  const U128 v = q.significand == 0 ? U128{} : shift_left(q.significand, q.exponent - base);

  bool negative;
  U128 sum;
  if (p.negative == q.negative) {
    negative = p.negative;
    sum = add(u, v);
  } else if (less(u, v)) {
    negative = q.negative;
    sum = subtract(v, u);
  } else {
    negative = p.negative;
    sum = subtract(u, v);
  }
  if (sum.hi == 0 && sum.lo == 0) return 0.0f;  // exact cancellation

  // Round to a 64-bit significand, to nearest with ties to even.
  const int length = bit_length(sum);
  std::uint64_t significand = sum.lo;
  int exponent = base;
  if (length > 64) {
    const int drop = length - 64;  // 1 .. 54
    significand = (sum.hi << (64 - drop)) | (sum.lo >> drop);
    const std::uint64_t rest = sum.lo & ((std::uint64_t{1} << drop) - 1);
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    exponent = base + drop;
    if (rest > half || (rest == half && (significand & 1) != 0)) {
      ++significand;
      if (significand == 0) {  // carried out of 64 bits
        significand = std::uint64_t{1} << 63;
        ++exponent;
      }
    }
  }
  return round_to_single(negative, significand, exponent);
}

}  // namespace torva::postproc
