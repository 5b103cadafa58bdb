// Turning the characters of one Fw.d or Ew.d field into a single-precision
// value.
#pragma once

#include <optional>
#include <string_view>

namespace torva::fields {

// Reads the characters a field holds (without the line end or comma that
// ended it); nullopt for a bad value. Blanks are ignored wherever they
// stand. Accepted, after an optional sign:
//  - "inf", "infinity", "nan" or "nan(" letters and digits ")", in any
//    letter case, up to the field's first blank, when the field has at least
//    three characters left there;
//  - a mantissa of digits with at most one decimal point, then optionally an
//    exponent started by E, e, D, d or by a sign, with at least one digit.
// Without a decimal point the last `decimals` digits are decimals. An empty
// field or a lone sign is +0.0; an exponent or point without mantissa digits
// is a zero of the field's sign. The value is rounded once to the nearest
// single, ties to even; beyond the range it becomes an infinity or a zero of
// the field's sign. An exponent of any size is accepted.
std::optional<float> read_real_field(std::string_view field, int decimals);

// The same without the fast path of plain_real.h: the exact reader of every
// spelling, which read_real_field equals for every field.
std::optional<float> read_general_real(std::string_view field, int decimals);

}  // namespace torva::fields
