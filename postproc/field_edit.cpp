#include "postproc/field_edit.h"

#include <charconv>
#include <cmath>

#include "postproc/decimal_digits.h"
#include "postproc/exponent_field.h"
#include "postproc/field_text.h"

namespace torva::postproc {
namespace {

// NaN (whatever its sign), "Infinity" and "-Infinity", right-justified.
// Returns false for a finite value, which is left to the caller.
bool append_non_finite(std::string& line, float value, int width) {
  if (std::isnan(value)) {
    append_right_justified(line, "NaN", width);
  } else if (std::isinf(value)) {
    append_right_justified(line, value < 0 ? "-Infinity" : "Infinity", width);
  } else {
    return false;
  }
  return true;
}

// Decimals of the fixed form of G15.5E2 for magnitude m, or -1 for the
// exponent form. The class limits are the single values nearest to
// 0.999995 x 10^k: the magnitudes that round up to the next power of ten in
// five significant digits move to the next class. A magnitude equal to a
// limit belongs to the class above it.
int general_decimals(float m) {
  if (m == 0.0f) return 4;
  if (m < 0.0999995f) return -1;
  if (m < 0.999995f) return 5;
  if (m < 9.99995f) return 4;
  if (m < 99.9995f) return 3;
  if (m < 999.995f) return 2;
  if (m < 9999.95f) return 1;
  if (m < 99999.5f) return 0;
  return -1;
}

// "-III.FFF" with q decimals, right-justified in 11 columns, then 4 blanks.
void append_fixed(std::string& line, bool negative, float m, int q) {
  DecimalDigits value = significant_digits(m);
  // The class of m puts its rounding position 4 or 5 digits after D1.
  round_half_away(value, value.exponent + q);

  // Sign, at most 6 integer digits (99999.5 and above use the exponent
  // form; a carry adds one), the point and up to 5 decimals.
  char text[16];
  int n = 0;
  if (negative) text[n++] = '-';
  if (value.exponent <= 0) text[n++] = '0';
  for (int i = 0; i < value.exponent; ++i) text[n++] = value.digits[i];
  text[n++] = '.';
  for (int i = value.exponent; i < value.exponent + q; ++i)
    text[n++] = i < 0 ? '0' : value.digits[i];
  append_right_justified(line, std::string_view(text, static_cast<std::size_t>(n)), 11);
  line.append(4, ' ');
}

}  // namespace

void append_integer(std::string& line, std::int32_t value, int width) {
  char text[16];
  const auto printed = std::to_chars(text, text + sizeof text, value);
  append_right_justified(line, std::string_view(text, printed.ptr), width);
}

void append_exponent(std::string& line, float value, int width, int digits) {
  if (append_non_finite(line, value, width)) return;
  append_exponent_field(line, std::signbit(value), significant_digits(std::fabs(value)), width,
                        digits, WideExponent::three_digits);
}

void append_general(std::string& line, float value) {
  constexpr int kWidth = 15;
  if (append_non_finite(line, value, kWidth)) return;
  const float m = std::fabs(value);
  const int q = general_decimals(m);
  if (q < 0) {
    append_exponent_field(line, std::signbit(value), significant_digits(m), kWidth, 5,
                          WideExponent::asterisks);
  } else {
    append_fixed(line, std::signbit(value), m, q);
  }
}

}  // namespace torva::postproc
