#include "fields/real_field.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "fields/decimal_input.h"
#include "fields/field_chars.h"
#include "fields/plain_real.h"

namespace torva::fields {
namespace {

// Exponent digits stop counting here: far beyond any value that can still
// round to a finite non-zero single, and far from overflowing int64 once
// the field's own digit places are added.
constexpr std::int64_t kExponentCap = 1'000'000'000;

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equals_lower(std::string_view text, std::string_view lower_word) {
  return text.size() == lower_word.size() &&
         std::equal(text.begin(), text.end(), lower_word.begin(),
                    [](char a, char b) { return lower(a) == b; });
}

bool is_letter_or_digit(char c) {
  const char l = lower(c);
  return (l >= 'a' && l <= 'z') || is_digit(c);
}

// "inf", "infinity", "nan" or "nan(...)" up to the first blank of `rest`.
std::optional<float> read_special(std::string_view rest, bool negative) {
  const std::string_view word = rest.substr(0, rest.find(' '));
  if (equals_lower(word, "inf") || equals_lower(word, "infinity")) {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    return negative ? -kInfinity : kInfinity;
  }
  if (word.size() < 3 || !equals_lower(word.substr(0, 3), "nan")) return std::nullopt;
  const std::string_view payload = word.substr(3);
  const bool plain = payload.empty();
  const bool in_parentheses =
      payload.size() >= 2 && payload.front() == '(' && payload.back() == ')' &&
      std::all_of(payload.begin() + 1, payload.end() - 1, is_letter_or_digit);
  if (!plain && !in_parentheses) return std::nullopt;
  return std::numeric_limits<float>::quiet_NaN();
}

bool starts_special(char c) { return c == 'I' || c == 'i' || c == 'N' || c == 'n'; }
bool is_exponent_letter(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }
bool is_sign(char c) { return c == '+' || c == '-'; }

}  // namespace

// Digits gathered in a DecimalInput and rounded once from all of them.
std::optional<float> read_general_real(std::string_view field, int decimals) {
  const std::size_t n = field.size();
  std::size_t i = skip_blanks(field, 0);
  if (i == n) return 0.0f;

  bool negative = false;
  if (is_sign(field[i])) {
    negative = field[i] == '-';
    i = skip_blanks(field, i + 1);
    if (i == n) return 0.0f;  // a lone sign is a positive zero
  }
  if (n - i >= 3 && starts_special(field[i])) return read_special(field.substr(i), negative);

  DecimalInput digits;
  bool point = false;
  bool mantissa_digit = false;
  for (; i < n; ++i) {
    const char c = field[i];
    if (c == ' ') continue;
    if (is_digit(c)) {
      digits.push(c, point);
      mantissa_digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }

  std::int64_t exponent = 0;
  if (i < n) {
    // A letter may be followed by a sign; a sign alone starts the exponent
    // and is its sign.
    bool exponent_negative = false;
    if (is_exponent_letter(field[i])) {
      i = skip_blanks(field, i + 1);
      if (i < n && is_sign(field[i])) exponent_negative = field[i++] == '-';
    } else if (is_sign(field[i])) {
      exponent_negative = field[i++] == '-';
    } else {
      return std::nullopt;
    }
    bool exponent_digit = false;
    for (; i < n; ++i) {
      const char c = field[i];
      if (c == ' ') continue;
      if (!is_digit(c)) return std::nullopt;
      exponent = std::min(exponent * 10 + (c - '0'), kExponentCap);
      exponent_digit = true;
    }
    if (!exponent_digit) return std::nullopt;
    if (exponent_negative) exponent = -exponent;
  }
  if (!point) exponent -= decimals;

  const float magnitude = mantissa_digit ? digits.nearest_single(exponent) : 0.0f;
  return negative ? -magnitude : magnitude;
}

std::optional<float> read_real_field(std::string_view field, int decimals) {
  if (const std::optional<float> value = read_plain_real(field, decimals)) return value;
  return read_general_real(field, decimals);
}

}  // namespace torva::fields
