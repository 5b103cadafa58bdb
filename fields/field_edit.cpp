#include "fields/field_edit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "fields/decimal_digits.h"
#include "fields/exponent_field.h"
#include "fields/field_text.h"
#include "fields/shown_digits.h"

namespace torva::fields {
namespace {

// NaN (whatever its sign), "Infinity" and "-Infinity", right-justified;
// returns the end of the field, or nullptr for a finite value, which is left
// to the caller.
char* put_non_finite(char* out, float value, int width) {
  if (std::isnan(value)) return put_right_justified(out, "NaN", width);
  if (std::isinf(value)) {
    return put_right_justified(out, value < 0 ? "-Infinity" : "Infinity", width);
  }
  return nullptr;
}

// Adds a field of `width` characters to the line, written by put(out).
template <typename Put>
void append_field(std::string& line, int width, Put put) {
  const std::size_t at = line.size();
  line.resize(at + static_cast<std::size_t>(std::max(width, 0)));
  put(line.data() + at);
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

// The magnitude times 10^q rounded to an integer from its exact value (41
// significant digits, then halves away from zero at the q-th decimal). The
// class of m puts that position 4 or 5 digits after D1, so the integer has
// at most 7 digits.
std::uint32_t fixed_digits(float m, int q) {
  if (const std::optional<std::uint32_t> fast = fixed_form_digits(m, q)) return *fast;
  DecimalDigits value = significant_digits(m);
  round_half_away(value, value.exponent + q);
  // The digits up to the q-th decimal, the exponent counting a carry.
  std::uint32_t n = 0;
  for (int i = 0; i < value.exponent + q; ++i) {
    n = n * 10 + static_cast<std::uint32_t>(value.digits[static_cast<std::size_t>(i)] - '0');
  }
  return n;
}

// "-III.FFF" with q decimals, right-justified in 11 columns, then 4 blanks.
char* put_fixed(char* out, bool negative, float m, int q) {
  std::uint32_t n = fixed_digits(m, q);

  // Sign, at most 6 integer digits (99999.5 and above use the exponent
  // form; a carry adds one), the point and up to 5 decimals, built from the
  // right.
  char text[16];
  int start = sizeof text;
  for (int i = 0; i < q; ++i, n /= 10) text[--start] = static_cast<char>('0' + n % 10);
  text[--start] = '.';
  do {
    text[--start] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  if (negative) text[--start] = '-';
  out = put_right_justified(
      out, std::string_view(text + start, sizeof text - static_cast<std::size_t>(start)), 11);
  return std::fill_n(out, 4, ' ');
}

}  // namespace

char* put_integer(char* out, std::int32_t value, int width) {
  char text[16];
  const auto printed = std::to_chars(text, text + sizeof text, value);
  return put_right_justified(out, std::string_view(text, printed.ptr), width);
}

char* put_exponent(char* out, float value, int width, int digits) {
  if (char* end = put_non_finite(out, value, width)) return end;
  return put_exponent_field(out, std::signbit(value), std::fabs(value), width, digits,
                            WideExponent::three_digits);
}

void append_exponent(std::string& line, float value, int width, int digits) {
  append_field(line, width, [&](char* out) { put_exponent(out, value, width, digits); });
}

void append_general(std::string& line, float value) {
  constexpr int kWidth = 15;
  append_field(line, kWidth, [&](char* out) {
    if (put_non_finite(out, value, kWidth)) return;
    const float m = std::fabs(value);
    const int q = general_decimals(m);
    if (q < 0) {
      put_exponent_field(out, std::signbit(value), m, kWidth, 5, WideExponent::asterisks);
    } else {
      put_fixed(out, std::signbit(value), m, q);
    }
  });
}

}  // namespace torva::fields
