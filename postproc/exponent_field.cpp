/*
 * Lays out the exponent field in a stack buffer after rounding, then right-justifies it, drops its
 * leading 0, or writes asterisks when it does not fit.
 */
#include "postproc/exponent_field.h"

#include <cstdlib>
#include <string_view>

#include "postproc/field_text.h"

namespace torva::postproc {

void append_exponent_field(std::string& line, bool negative, DecimalDigits value, int width,
                           int digits, WideExponent wide) {
  // This check comes before anything else, so at most 40 digits are ever written into the buffer.
  if (digits < 1 || digits >= DecimalDigits::kCount) {
    append_asterisks(line, width);
    return;
  }
  // The digits are rounded first, so the exponent read below is the exponent of the rounded
  // digits.
  round_half_away(value, digits);

  // Sign, "0.", up to 40 digits and a four-character exponent part.
  char text[1 + 2 + DecimalDigits::kCount + 4];
  int n = 0;
  if (negative) text[n++] = '-';
  text[n++] = '0';
  text[n++] = '.';
  for (int i = 0; i < digits; ++i) text[n++] = value.digits[i];

  const int e = value.exponent;
  const int magnitude = std::abs(e);
  const char sign = e < 0 ? '-' : '+';
  // Both branches give an exponent part of four characters: "E+05", or "+105" with no letter.
  if (magnitude <= 99) {
    text[n++] = 'E';
    text[n++] = sign;
  } else if (magnitude <= 999 && wide == WideExponent::three_digits) {
    text[n++] = sign;
    text[n++] = static_cast<char>('0' + magnitude / 100);
  } else {
    append_asterisks(line, width);
    return;
  }
  text[n++] = static_cast<char>('0' + magnitude / 10 % 10);
  text[n++] = static_cast<char>('0' + magnitude % 10);

  std::string_view field(text, static_cast<std::string_view::size_type>(n));
  // With width 10, "-0.1234E+05" (11 characters) becomes "-.1234E+05"; text that is still wider
  // gets asterisks from the call below.
  if (n == width + 1) {
    // Leave out the leading 0: "-0.DD" becomes "-.DD", "0.DD" becomes ".DD".
    if (negative) text[1] = '-';
    field.remove_prefix(1);
  }
  append_right_justified(line, field, width);
}

}  // namespace torva::postproc
