#include "tests/fields/field_edit_reference.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace torva::fields::reference {
namespace {

// ---- Exact decimal expansion -------------------------------------------------

constexpr std::uint32_t kLimbBase = 1000000000;  // 10^9 per limb
// A single is significand x 2^power with significand < 2^24 and power from
// -149 to 104: at most 113 decimal digits (2^24 x 5^149), 13 limbs.
constexpr int kMostLimbs = 14;

// A natural number in base 10^9, least significant limb first.
struct Natural {
  std::uint32_t limb[kMostLimbs] = {};
  int size = 0;
};

// n x factor, for any factor below 2^32.
Natural times(const Natural& n, std::uint32_t factor) {
  Natural product;
  std::uint64_t carry = 0;
  for (int i = 0; i < n.size; ++i) {
    const std::uint64_t p = std::uint64_t{n.limb[i]} * factor + carry;
    product.limb[i] = static_cast<std::uint32_t>(p % kLimbBase);
    carry = p / kLimbBase;
  }
  product.size = n.size;
  while (carry != 0) {
    product.limb[product.size++] = static_cast<std::uint32_t>(carry % kLimbBase);
    carry /= kLimbBase;
  }
  return product;
}

// 5^k for k = 0 to 149 and 2^k for k = 0 to 104, built once by repeated
// multiplication, so that each expansion is a single pass of the
// significand over one table entry.
struct PowerTables {
  std::vector<Natural> five;
  std::vector<Natural> two;
  PowerTables() {
    Natural one;
    one.limb[0] = 1;
    one.size = 1;
    five.push_back(one);
    for (int k = 1; k <= 149; ++k) five.push_back(times(five.back(), 5));
    two.push_back(one);
    for (int k = 1; k <= 104; ++k) two.push_back(times(two.back(), 2));
  }
};

const PowerTables& powers() {
  static const PowerTables tables;
  return tables;
}

// The decimal digits of a natural number > 0, most significant first, with
// no leading zero: the limbs are written out until at least `wanted` digits
// are there; the limbs after those only count and tell whether they are 0.
struct Expansion {
  char digits[kMostLimbs * 9];
  int written = 0;            // digits in `digits`
  int total = 0;              // all digits of the number
  bool rest_nonzero = false;  // a digit after the written ones is not 0
};

Expansion expand(const Natural& n, int wanted) {
  Expansion x;
  int i = n.size - 1;
  for (; i >= 0 && x.written < wanted; --i) {
    char nine[9];
    std::uint32_t rest = n.limb[i];
    for (int d = 8; d >= 0; --d, rest /= 10) nine[d] = static_cast<char>('0' + rest % 10);
    int first = 0;
    if (x.written == 0) {
      while (first < 8 && nine[first] == '0') ++first;
    }
    for (int d = first; d < 9; ++d) x.digits[x.written++] = nine[d];
  }
  x.total = x.written + 9 * (i + 1);
  for (; i >= 0; --i) x.rest_nonzero = x.rest_nonzero || n.limb[i] != 0;
  return x;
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

// ---- Field layout ------------------------------------------------------------

std::string pad(const std::string& text, std::size_t width) {
  if (text.size() > width) return "[reference: " + text + " is wider than the field]";
  return std::string(width - text.size(), ' ') + text;
}

std::string non_finite(float v) {
  if (std::isnan(v)) return "NaN";
  return v < 0 ? "-Infinity" : "Infinity";
}

std::string sign_of(float v) { return std::signbit(v) ? "-" : ""; }

}  // namespace

Digits41 digits_41(float v) {
  Digits41 x;
  if (v == 0.0f) {
    std::fill(std::begin(x.digits), std::end(x.digits), '0');
    x.point = 0;
    return x;
  }
  // |v| = significand x 2^power; for a negative power that is
  // significand x 5^-power x 10^power.
  const auto bits = std::bit_cast<std::uint32_t>(v) & 0x7FFFFFFF;
  const std::uint32_t biased = bits >> 23;
  const std::uint32_t fraction = bits & 0x7FFFFF;
  const std::uint32_t significand = biased == 0 ? fraction : fraction | 0x800000;
  const int power = (biased == 0 ? 1 : static_cast<int>(biased)) - 150;
  const Natural& scale = power < 0 ? powers().five[static_cast<std::size_t>(-power)]
                                   : powers().two[static_cast<std::size_t>(power)];
  constexpr int kKeep = 41;
  const Expansion all = expand(times(scale, significand), kKeep + 1);
  x.point = all.total + (power < 0 ? power : 0);

  // The first 41 digits, to nearest with ties to even.
  if (all.total <= kKeep) {
    std::copy(all.digits, all.digits + all.total, x.digits);
    std::fill(x.digits + all.total, x.digits + kKeep, '0');
    return x;
  }
  std::string head(all.digits, all.digits + kKeep);
  const char next = all.digits[kKeep];
  const bool rest =
      all.rest_nonzero || std::any_of(all.digits + kKeep + 1, all.digits + all.written,
                                      [](char c) { return c != '0'; });
  const bool odd = (head.back() - '0') % 2 == 1;
  if (next > '5' || (next == '5' && (rest || odd))) {
    increment(head);
    if (head.size() > static_cast<std::size_t>(kKeep)) {
      head.pop_back();
      ++x.point;
    }
  }
  std::copy(head.begin(), head.end(), x.digits);
  return x;
}

std::string exponent_field(float v, const Digits41& x, int width, int digits) {
  const auto w = static_cast<std::size_t>(width);
  if (!std::isfinite(v)) return pad(non_finite(v), w);
  const auto d = static_cast<std::size_t>(digits);
  std::string kept(x.digits, x.digits + d);
  int e = x.point;
  if (x.digits[d] >= '5') {
    increment(kept);
    if (kept.size() > d) {
      kept.pop_back();
      ++e;
    }
  }
  const int a = std::abs(e);
  if (a >= 100) return "[reference: exponent " + std::to_string(e) + " beyond two digits]";
  const std::string exponent = {'E', e < 0 ? '-' : '+', char('0' + a / 10), char('0' + a % 10)};
  return pad(sign_of(v) + "0." + kept + exponent, w);
}

float class_limit(int k) {
  const std::string text = "999995e" + std::to_string(k - 6);
  float limit = 0;
  std::from_chars(text.data(), text.data() + text.size(), limit);
  return limit;
}

std::string general_field(float v, const Digits41& x) {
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
  if (q < 0) return exponent_field(v, x, 15, 5);

  // n = m x 10^q rounded to an integer, halves away from zero.
  const int before_point = x.point + q;
  std::string n = before_point > 0 ? std::string(x.digits, x.digits + before_point) : "";
  if (before_point >= 0 && x.digits[before_point] >= '5') increment(n);
  const auto decimals = static_cast<std::size_t>(q);
  if (n.size() <= decimals) n.insert(0, decimals + 1 - n.size(), '0');
  const std::string text =
      sign_of(v) + n.substr(0, n.size() - decimals) + "." + n.substr(n.size() - decimals);
  return pad(text, 11) + "    ";
}

}  // namespace torva::fields::reference
