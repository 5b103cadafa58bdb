// The fast path of reading a real field: the common spelling of a number,
// scanned in one pass, and its exact conversion when the decimal mantissa
// and exponent are small. Anything else is left to the general reader
// (real_field.h), which also decides what is a bad value. Inline, so that
// the data row reader scans its fields without a call.
#pragma once

#include <array>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "fields/field_chars.h"

// exact_small_decimal needs each float operation rounded once to float, to
// nearest with ties to even (the default mode, which nothing in the programs
// changes): no wider intermediate format, as on x86-64 with SSE.
static_assert(FLT_EVAL_METHOD == 0, "float operations must not use a wider format");
static_assert(std::numeric_limits<float>::is_iec559);

namespace torva::fields {

// value = (negative ? -1 : 1) x mantissa x 10^exponent.
struct PlainReal {
  bool negative;
  std::uint64_t mantissa;
  int exponent;
};

// Scans a field of the form: blanks, an optional sign directly followed by
// the mantissa, one to 19 mantissa digits with at most one decimal point, an
// optional exponent (E, e, D or d with an optional sign, or a sign alone,
// then one to four digits), trailing blanks. Without a decimal point the last
// `decimals` mantissa digits are decimals. An empty or blank field is +0.
// Any other field (blanks inside the number, more digits, no mantissa digit,
// a special word, a field end or any other character) gives nullopt. For
// every field it accepts, the value is the one the general reader gives.
inline std::optional<PlainReal> scan_plain_real(std::string_view field, int decimals) {
  constexpr std::ptrdiff_t kMaxMantissaDigits = 19;  // below 10^19 < 2^64
  constexpr std::ptrdiff_t kMaxExponentDigits = 4;
  const char* p = field.data();
  const char* const end = p + field.size();
  while (p != end && *p == ' ') ++p;
  PlainReal value{false, 0, 0};
  if (p == end) return value;
  if (*p == '+' || *p == '-') value.negative = *p++ == '-';

  // Mantissa; a wrapped value beyond 19 digits is never used.
  std::uint64_t mantissa = 0;
  const char* const first = p;
  while (p != end && is_digit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
  std::ptrdiff_t count = p - first;
  std::ptrdiff_t after_point = 0;
  const bool point = p != end && *p == '.';
  if (point) {
    const char* const fraction = ++p;
    while (p != end && is_digit(*p)) mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    after_point = p - fraction;
    count += after_point;
  }
  if (count == 0 || count > kMaxMantissaDigits) return std::nullopt;

  // Exponent: a letter with an optional sign, or a sign alone, then digits.
  int exponent = 0;
  if (p != end && *p != ' ') {
    bool negative = false;
    const char c = *p++;
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
      if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    } else if (c == '+' || c == '-') {
      negative = c == '-';
    } else {
      return std::nullopt;
    }
    const char* const digits = p;
    while (p != end && is_digit(*p) && p - digits <= kMaxExponentDigits) {
      exponent = exponent * 10 + (*p++ - '0');
    }
    if (p == digits || p - digits > kMaxExponentDigits) return std::nullopt;
    if (negative) exponent = -exponent;
  }
  while (p != end && *p == ' ') ++p;
  if (p != end) return std::nullopt;

  value.mantissa = mantissa;
  value.exponent = exponent - static_cast<int>(after_point) - (point ? 0 : decimals);
  return value;
}

// mantissa x 10^exponent rounded once to the nearest single, ties to even,
// when mantissa <= 2^24 and |exponent| <= 10; nullopt otherwise.
//
// Exact: both operands are singles without rounding (a mantissa of at most 24
// bits; 10^k = 2^k x 5^k with 5^10 < 2^24), and an IEEE multiplication or
// division rounds its exact result once, so the product or quotient is the
// single nearest to mantissa x 10^exponent.
inline std::optional<float> exact_small_decimal(std::uint64_t mantissa, int exponent) {
  constexpr std::uint64_t kMaxMantissa = std::uint64_t{1} << 24;
  constexpr int kMaxPower = 10;
  static constexpr std::array<float, kMaxPower + 1> kPowers = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                               1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  if (mantissa > kMaxMantissa || exponent < -kMaxPower || exponent > kMaxPower) {
    return std::nullopt;
  }
  const auto m = static_cast<float>(mantissa);
  return exponent >= 0 ? m * kPowers[static_cast<std::size_t>(exponent)]
                       : m / kPowers[static_cast<std::size_t>(-exponent)];
}

// The spelling that editing a value with two digits gives, "0.DDE+XX" or
// "0.DDE-XX" at the end of the field, after blanks and an optional sign:
// the usual content of a risk report's E10.2 field, matched without a loop.
// nullopt for any other spelling.
inline std::optional<PlainReal> scan_two_digit_form(std::string_view field) {
  constexpr std::size_t kLength = 8;  // "0.DDE+XX"
  if (field.size() < kLength) return std::nullopt;
  const char* const begin = field.data();
  const char* t = begin + field.size() - kLength;
  if (t[0] != '0' || t[1] != '.' || !is_digit(t[2]) || !is_digit(t[3]) || t[4] != 'E' ||
      (t[5] != '+' && t[5] != '-') || !is_digit(t[6]) || !is_digit(t[7])) {
    return std::nullopt;
  }
  PlainReal value{false, static_cast<std::uint64_t>((t[2] - '0') * 10 + (t[3] - '0')), 0};
  const int exponent = (t[6] - '0') * 10 + (t[7] - '0');
  value.exponent = (t[5] == '-' ? -exponent : exponent) - 2;
  if (t != begin && (t[-1] == '-' || t[-1] == '+')) value.negative = *--t == '-';
  while (t != begin) {
    if (*--t != ' ') return std::nullopt;
  }
  return value;
}

// The values of the two-digit form within exact_small_decimal's range,
// mantissa 0 to 99 times 10^k for k from -10 to 10 at [k + 10][mantissa]
// (the few exponents of a file's values lie close together): each the result
// of exact_small_decimal, computed once when the program starts, so that
// reading such a field takes a load instead of a division.
struct TwoDigitValues {
  static constexpr int kPowers = 21;
  static constexpr int kMantissas = 100;
  std::array<std::array<float, kMantissas>, kPowers> value;
};
inline const TwoDigitValues kTwoDigitValues = [] {
  TwoDigitValues table{};
  for (int k = 0; k < TwoDigitValues::kPowers; ++k) {
    for (int m = 0; m < TwoDigitValues::kMantissas; ++m) {
      table.value[static_cast<std::size_t>(k)][static_cast<std::size_t>(m)] =
          exact_small_decimal(static_cast<std::uint64_t>(m), k - 10).value_or(0.0f);
    }
  }
  return table;
}();

// The field's value when the fast path takes it: a plain spelling (a zero
// mantissa with any exponent included) converted exactly; nullopt otherwise.
inline std::optional<float> read_plain_real(std::string_view field, int decimals) {
  std::optional<PlainReal> plain = scan_two_digit_form(field);
  std::optional<float> magnitude;
  if (plain && plain->exponent >= -10 && plain->exponent <= 10) {
    magnitude =
        kTwoDigitValues.value[static_cast<std::size_t>(plain->exponent + 10)][plain->mantissa];
  } else {
    if (!plain) plain = scan_plain_real(field, decimals);
    if (!plain) return std::nullopt;
    magnitude = plain->mantissa == 0 ? 0.0f : exact_small_decimal(plain->mantissa, plain->exponent);
    if (!magnitude) return std::nullopt;
  }
  return plain->negative ? -*magnitude : *magnitude;
}

}  // namespace torva::fields
