#include "fields/decimal_digits.h"

#include <cassert>
#include <charconv>

namespace torva::fields {

DecimalDigits significant_digits(float magnitude) {
  DecimalDigits out;
  out.digits.fill('0');
  out.exponent = 0;
  if (magnitude == 0.0f) return out;

  // Widening to double is exact, and to_chars with a precision prints the
  // exact binary value correctly rounded to nearest, ties to even:
  // "D.DDD...De+XX" with 1 + 40 digits.
  char text[64];
  const auto printed = std::to_chars(text, text + sizeof text, static_cast<double>(magnitude),
                                     std::chars_format::scientific, DecimalDigits::kCount - 1);
  assert(printed.ec == std::errc{});
  out.digits[0] = text[0];
  for (int i = 1; i < DecimalDigits::kCount; ++i) out.digits[i] = text[i + 1];

  const char* exponent_text = text + DecimalDigits::kCount + 2;  // past "e"
  if (*exponent_text == '+') ++exponent_text;
  int scientific_exponent = 0;
  std::from_chars(exponent_text, printed.ptr, scientific_exponent);
  out.exponent = scientific_exponent + 1;  // D.DDD x 10^x = 0.DDDD x 10^(x+1)
  return out;
}

void round_half_away(DecimalDigits& value, int keep) {
  assert(keep >= 0 && keep < DecimalDigits::kCount);
  const bool up = value.digits[keep] >= '5';
  for (int i = keep; i < DecimalDigits::kCount; ++i) value.digits[i] = '0';
  if (!up) {
    if (keep == 0) value.exponent = 0;
    return;
  }
  int i = keep - 1;
  while (i >= 0 && value.digits[i] == '9') value.digits[i--] = '0';
  if (i >= 0) {
    ++value.digits[i];
  } else {
    value.digits[0] = '1';
    ++value.exponent;
  }
}

}  // namespace torva::fields
