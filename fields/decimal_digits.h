// The decimal digits of a single-precision magnitude, in the two roundings
// that every edited number field goes through: first to 41 significant digits,
// correctly rounded from the exact binary value (to nearest, ties to even),
// then to the digits that the field shows, with halves away from zero.
#pragma once

#include <array>

namespace torva::fields {

// value = 0.D1 D2 ... D41 x 10^exponent, each digit a character '0'..'9'.
// D1 is not '0' unless every digit is '0', which stands for zero with
// exponent 0.
struct DecimalDigits {
  static constexpr int kCount = 41;
  std::array<char, kCount> digits;
  int exponent;
};

// The first 41 significant digits of a finite magnitude >= 0, correctly
// rounded (ties to even). Zero gives all zeros and exponent 0.
DecimalDigits significant_digits(float magnitude);

// Keeps the first `keep` digits (0 <= keep < 41) and zeros the rest; when the
// first dropped digit is 5 or more, the kept digits go up by one (halves away
// from zero). A carry out of D1, or rounding up with keep = 0, gives 1
// followed by zeros and raises the exponent by one; rounding down with
// keep = 0 gives zero.
void round_half_away(DecimalDigits& value, int keep);

}  // namespace torva::fields
