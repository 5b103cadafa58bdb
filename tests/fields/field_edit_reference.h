// A slow reference for the edited fields E14.4, E11.2 and G15.5E2 that
// shares nothing with the editor: it expands the exact binary value of a
// single into all of its decimal digits with big-integer arithmetic, rounds
// them to 41 digits (ties to even) and then to the field's digits (halves
// away from zero) on digit strings, and lays out the field from those.
// Used by the editor's sampled test and by the exhaustive check.
#pragma once

#include <string>

namespace torva::fields::reference {

// The first 41 significant digits of a magnitude: 0.D1...D41 x 10^point,
// D1 not 0; 41 zeros with point 0 for a zero.
struct Digits41 {
  char digits[41];
  int point;
};

// The 41 digits of |v|, correctly rounded (to nearest, ties to even) from
// its exact value. v must be finite.
Digits41 digits_41(float v);

// Ew.d of v, whose 41 digits are x (not looked at for a NaN or an
// infinity). An exponent beyond two digits or a field wider than `width`
// gives a text that no editor writes, which names the problem.
std::string exponent_field(float v, const Digits41& x, int width, int digits);

// G15.5E2 of v, whose 41 digits are x.
std::string general_field(float v, const Digits41& x);

// The single nearest to 0.999995 x 10^k: the lower limit of the magnitudes
// that G15.5E2 shows with 4 - k decimals (k = -1 to 4).
float class_limit(int k);

}  // namespace torva::fields::reference
