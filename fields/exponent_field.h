// The exponent form "0.DDDDE+XX" of a finite value, shared by Ew.d and the
// exponent form of G15.5E2.
#pragma once

#include "fields/decimal_digits.h"

namespace torva::fields {

// What an exponent of three digits (100 to 999 in magnitude) becomes: Ew.d
// writes it as sign and three digits with no letter, G15.5E2 has room for two
// digits only and fills the field with asterisks. Larger exponents always
// give asterisks. No single value reaches either.
enum class WideExponent { three_digits, asterisks };

// Writes the field of a finite magnitude with sign `negative`, rounded to
// `digits` digits from its exact value (41 significant digits, then halves
// away from zero): "-0.DDDDE+XX", right-justified in `width` columns. When it
// is one column too wide the leading 0 is left out; when still too wide, or
// for `digits` outside 1 to 40, the field is asterisks. Exactly `width`
// characters (none below 1) go to `out`; returns their end. Few digits of a
// moderate magnitude take the fast path (shown_digits.h), all others the
// exact 41-digit path.
char* put_exponent_field(char* out, bool negative, float magnitude, int width, int digits,
                         WideExponent wide);

// The same for a value given by its 41 digits `value` (unrounded): the exact
// path.
char* put_exponent_field(char* out, bool negative, DecimalDigits value, int width, int digits,
                         WideExponent wide);

}  // namespace torva::fields
