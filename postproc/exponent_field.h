// The exponent form "0.DDDDE+XX" of a finite value, shared by Ew.d and the
// exponent form of G15.5E2.
#pragma once

#include <string>

#include "postproc/decimal_digits.h"

namespace torva::postproc {

// What an exponent of three digits (100 to 999 in magnitude) becomes: Ew.d
// writes it as sign and three digits with no letter, G15.5E2 has room for two
// digits only and fills the field with asterisks. Larger exponents always
// give asterisks. No single value reaches either.
enum class WideExponent { three_digits, asterisks };

// Appends the field of sign and 41-digit value `value` (unrounded), kept to
// `digits` digits with halves away from zero: "-0.DDDDE+XX",
// right-justified in `width` columns. When it is one column too wide the
// leading 0 is left out; when still too wide, or for `digits` outside 1 to
// 40, the field is asterisks.
void append_exponent_field(std::string& line, bool negative, DecimalDigits value, int width,
                           int digits, WideExponent wide);

}  // namespace torva::postproc
