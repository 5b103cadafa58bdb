// Compares the edited fields of many single values with a slow reference that
// shares nothing with the editor: it expands the exact binary value into all
// of its decimal digits with big-integer arithmetic, rounds them to 41 digits
// (ties to even) and then to the field's digits (halves away from zero) on
// digit strings, and lays out the field from those.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "float_bits.h"
#include "postproc/field_edit.h"

namespace torva::postproc {
namespace {

// ---- Reference -------------------------------------------------------------

constexpr std::uint32_t kLimbBase = 1000000000;  // 10^9 per limb

// A natural number in base 10^9, least significant limb first.
using Natural = std::vector<std::uint32_t>;

void multiply(Natural& n, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (auto& limb : n) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product % kLimbBase);
    carry = product / kLimbBase;
  }
  while (carry != 0) {
    n.push_back(static_cast<std::uint32_t>(carry % kLimbBase));
    carry /= kLimbBase;
  }
}

std::string decimal_text(const Natural& n) {
  std::string text;
  for (auto limb = n.rbegin(); limb != n.rend(); ++limb) {
    std::string nine(9, '0');
    std::uint32_t rest = *limb;
    for (int i = 8; i >= 0; --i, rest /= 10)
      nine[static_cast<std::size_t>(i)] = char('0' + rest % 10);
    text += nine;
  }
  const auto first = text.find_first_not_of('0');
  return first == std::string::npos ? "0" : text.substr(first);
}

// value = 0.digits x 10^point; digits has no leading zero unless it is zero.
struct Decimal {
  std::string digits;
  int point;
};

// Every decimal digit of a finite magnitude > 0: significand x 2^power, and
// for a negative power significand x 5^-power x 10^power.
Decimal exact_decimal(float magnitude) {
  const auto bits = bits_of(magnitude);
  const std::uint32_t biased = bits >> 23;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  const std::uint32_t significand = biased == 0 ? fraction : fraction | 0x800000;
  const int power = (biased == 0 ? 1 : static_cast<int>(biased)) - 150;
  Natural n{significand};
  // Factors of 5^13 or 2^29 at a time, each below 2^32.
  for (int left = std::abs(power); left > 0;) {
    const int step = std::min(left, power < 0 ? 13 : 29);
    std::uint32_t factor = 1;
    for (int i = 0; i < step; ++i) factor *= power < 0 ? 5 : 2;
    multiply(n, factor);
    left -= step;
  }
  const std::string digits = decimal_text(n);
  return {digits, static_cast<int>(digits.size()) + (power < 0 ? power : 0)};
}

// Adds one to a digit string; "99" becomes "100".
void increment(std::string& digits) {
  for (auto i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The first 41 significant digits, to nearest with ties to even.
Decimal first_41_digits(Decimal x) {
  constexpr std::size_t kKeep = 41;
  if (x.digits.size() <= kKeep) {
    x.digits.resize(kKeep, '0');
    return x;
  }
  std::string head = x.digits.substr(0, kKeep);
  const char next = x.digits[kKeep];
  const bool rest = x.digits.find_first_not_of('0', kKeep + 1) != std::string::npos;
  const bool odd = (head.back() - '0') % 2 == 1;
  if (next > '5' || (next == '5' && (rest || odd))) {
    increment(head);
    if (head.size() > kKeep) {
      head.pop_back();
      ++x.point;
    }
  }
  return {head, x.point};
}

// 41 digits of |v|, or 41 zeros with point 0 for a zero.
Decimal digits_41(float v) {
  if (v == 0.0f) return {std::string(41, '0'), 0};
  return first_41_digits(exact_decimal(std::fabs(v)));
}

std::string pad(const std::string& text, std::size_t width) {
  EXPECT_LE(text.size(), width) << text;
  return std::string(width - std::min(width, text.size()), ' ') + text;
}

std::string non_finite(float v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

std::string sign_of(float v) { return std::signbit(v) ? "-" : ""; }

// Ew.d of v, whose 41 digits are x.
std::string reference_exponent(float v, const Decimal& x, int width, int d) {
  const auto w = static_cast<std::size_t>(width);
  if (!std::isfinite(v)) return pad(non_finite(v), w);
  std::string kept = x.digits.substr(0, static_cast<std::size_t>(d));
  int e = x.point;
  if (x.digits[static_cast<std::size_t>(d)] >= '5') {
    increment(kept);
    if (kept.size() > static_cast<std::size_t>(d)) {
      kept.pop_back();
      ++e;
    }
  }
  const int a = std::abs(e);
  EXPECT_LT(a, 100);
  const std::string exponent = {'E', e < 0 ? '-' : '+', char('0' + a / 10), char('0' + a % 10)};
  return pad(sign_of(v) + "0." + kept + exponent, w);
}

// The single nearest to 0.999995 x 10^k, read from its decimal text.
float class_limit(int k) {
  const std::string text = "999995e" + std::to_string(k - 6);
  float limit = 0;
  std::from_chars(text.data(), text.data() + text.size(), limit);
  return limit;
}

// G15.5E2 of v, whose 41 digits are x.
std::string reference_general(float v, const Decimal& x) {
  if (!std::isfinite(v)) return pad(non_finite(v), 15);
  const float m = std::fabs(v);
  int q = -1;  // exponent form
  if (m == 0.0f) {
    q = 4;
  } else if (m < 99999.5f) {
    static const float limits[] = {class_limit(-1), class_limit(0), class_limit(1),
                                   class_limit(2),  class_limit(3), class_limit(4)};
    for (int k = -1; k <= 4; ++k) {
      if (m >= limits[k + 1]) q = 4 - k;
    }
  }
  if (q < 0) return reference_exponent(v, x, 15, 5);

  // n = m x 10^q rounded to an integer, halves away from zero.
  const int before_point = x.point + q;
  std::string n =
      before_point > 0 ? x.digits.substr(0, static_cast<std::size_t>(before_point)) : "";
  if (before_point >= 0 && x.digits[static_cast<std::size_t>(before_point)] >= '5') increment(n);
  const auto decimals = static_cast<std::size_t>(q);
  if (n.size() <= decimals) n.insert(0, decimals + 1 - n.size(), '0');
  const std::string text =
      sign_of(v) + n.substr(0, n.size() - decimals) + "." + n.substr(n.size() - decimals);
  return pad(text, 11) + "    ";
}

// ---- Values ----------------------------------------------------------------

// The `count` singles on each side of v, v included, with both signs.
void add_neighbours(std::vector<float>& values, float v, std::uint32_t count) {
  const auto bits = bits_of(std::fabs(v));
  for (std::uint32_t b = bits - std::min(bits, count); b <= bits + count; ++b) {
    values.push_back(from_bits(b));
    values.push_back(-from_bits(b));
  }
}

std::vector<float> sample_values() {
  std::mt19937 random(20240611);  // fixed: a failure reproduces
  std::vector<float> values;

  // Every exponent, NaNs and infinities included, both signs.
  for (int i = 0; i < 100000; ++i) values.push_back(from_bits(random()));

  // Subnormals: expansions of up to 105 digits, far below the classes.
  for (int i = 0; i < 10000; ++i) values.push_back(from_bits(random() & 0x807FFFFF));

  // Short dyadic values k x 2^j: their expansions end early, so the digit
  // after the kept ones is often an exact 5 (a half to round away).
  for (int i = 0; i < 30000; ++i) {
    const std::uint32_t bits = 1 + random() % 24;
    const auto k = static_cast<float>(random() >> (32 - bits));
    const int j = static_cast<int>(random() % 81) - 40;
    values.push_back((random() & 1) ? -std::ldexp(k, j) : std::ldexp(k, j));
  }

  // The class limits of G15.5E2 and the end of its fixed form.
  for (int k = -1; k <= 4; ++k) add_neighbours(values, class_limit(k), 300);
  add_neighbours(values, 99999.5f, 300);

  // Where four, five or two kept digits carry into a new leading digit.
  for (int k = -45; k <= 38; ++k) {
    for (const char* mantissa : {"99995e", "999995e", "995e"}) {
      const std::string text = mantissa + std::to_string(k);
      float v = 0;
      std::from_chars(text.data(), text.data() + text.size(), v);
      if (std::isfinite(v) && v != 0) add_neighbours(values, v, 8);
    }
  }
  return values;
}

// ---- Comparison ------------------------------------------------------------

TEST(FieldEditReference, AgreesOnSampledSingles) {
  int mismatches = 0;
  for (const float v : sample_values()) {
    std::string e14, e11, g15;
    append_exponent(e14, v, 14, 4);
    append_exponent(e11, v, 11, 2);
    append_general(g15, v);
    const Decimal x = std::isfinite(v) ? digits_41(v) : Decimal{};
    const std::string r14 = reference_exponent(v, x, 14, 4);
    const std::string r11 = reference_exponent(v, x, 11, 2);
    const std::string rg = reference_general(v, x);
    if (e14 != r14 || e11 != r11 || g15 != rg) {
      ADD_FAILURE() << "bits 0x" << std::hex << bits_of(v) << ": E14.4 [" << e14 << "] want ["
                    << r14 << "], E11.2 [" << e11 << "] want [" << r11 << "], G15.5E2 [" << g15
                    << "] want [" << rg << "]";
      if (++mismatches == 10) return;
    }
  }
}

}  // namespace
}  // namespace torva::postproc
