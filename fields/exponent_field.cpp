/*
 * Writes a float in exponent form into a fixed-width field. The float overload uses the short
 * digits from exponent_form_digits when it gets them and otherwise takes the exact 41-digit
 * overload. Both pass a digit string and its exponent to put_exponent_text, which checks the width
 * and fills the field from its right end.
 */
#include "fields/exponent_field.h"

#include <cstdlib>
#include <string_view>

#include "fields/field_text.h"
#include "fields/shown_digits.h"

namespace torva::fields {
namespace {

// Lays out the sign, "0.", the shown digits and the exponent part of e,
// right-justified, writing from the end of the field backwards.
char* put_exponent_text(char* out, bool negative, std::string_view digits, int e, int width,
                        WideExponent wide) {
  if (width < 1) return out;
  const int magnitude = std::abs(e);
  // Magnitudes up to 99 take "E+XX". Magnitudes from 100 to 999 drop the letter for a third digit,
  // so the exponent part stays four characters wide.
  const bool letter = magnitude <= 99;
  if (!letter && (magnitude > 999 || wide == WideExponent::asterisks)) {
    return put_asterisks(out, width);
  }
  // Sign, "0.", the digits and a four-character exponent part; one column
  // too many drops the leading 0 ("-0.DD" becomes "-.DD").
  const int length = (negative ? 1 : 0) + 2 + static_cast<int>(digits.size()) + 4;
  const bool leading_zero = length <= width;
  // For example, a negative value with 5 digits gives a length of 1+2+5+4 = 12. Width 11 drops the
  // 0 ("-.12345E+03"); width 10 gives asterisks.
  if (length > width + 1) return put_asterisks(out, width);

  char* const end = out + width;
  char* p = end;
  const char sign = e < 0 ? '-' : '+';
  *--p = static_cast<char>('0' + magnitude % 10);
  *--p = static_cast<char>('0' + magnitude / 10 % 10);
  if (letter) {
    *--p = sign;
    *--p = 'E';
  } else {
    *--p = static_cast<char>('0' + magnitude / 100);
    *--p = sign;
  }
  p -= digits.size();
  std::copy(digits.begin(), digits.end(), p);
  *--p = '.';
  if (leading_zero) *--p = '0';
  if (negative) *--p = '-';
  std::fill(out, p, ' ');
  return end;
}

}  // namespace

char* put_exponent_field(char* out, bool negative, float magnitude, int width, int digits,
                         WideExponent wide) {
  const std::optional<ShownDigits> shown = exponent_form_digits(magnitude, digits);
  if (!shown) {
    return put_exponent_field(out, negative, significant_digits(magnitude), width, digits, wide);
  }
  char text[kMaxShownDigits];
  std::uint32_t rest = shown->digits;
  // Fills text from its last position backwards, taking the lowest decimal digit of the integer
  // each time.
  for (int i = digits; i-- > 0; rest /= 10) text[i] = static_cast<char>('0' + rest % 10);
  return put_exponent_text(out, negative, std::string_view(text, static_cast<std::size_t>(digits)),
                           shown->exponent, width, wide);
}

char* put_exponent_field(char* out, bool negative, DecimalDigits value, int width, int digits,
                         WideExponent wide) {
  if (digits < 1 || digits >= DecimalDigits::kCount) return put_asterisks(out, width);
  // Rounding can carry into a new leading digit and raise the exponent, so the exponent is read
  // only after this step.
  round_half_away(value, digits);
  return put_exponent_text(out, negative,
                           std::string_view(value.digits.data(), static_cast<std::size_t>(digits)),
                           value.exponent, width, wide);
}

}  // namespace torva::fields
