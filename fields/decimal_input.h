// A decimal number gathered digit by digit from a real field, and its
// conversion to the nearest single-precision value in one rounding.
#pragma once

#include <array>
#include <cstdint>

namespace torva::fields {

// Holds digits x 10^scale, where digits are the significant digits pushed so
// far. No allocation: a field may hold any number of digits, but only the
// first kKeptDigits significant ones are stored; of the later ones only their
// place and whether any of them is non-zero are kept. The midpoint between
// two neighbouring single values has at most 113 significant digits, so a
// value that differs from its kept prefix lies strictly between the same two
// such midpoints as the prefix followed by one more non-zero digit: the
// rounding is the same.
class DecimalInput {
 public:
  // Appends the next digit ('0' to '9') of the mantissa; `after_point` says
  // whether it stands after the decimal point.
  void push(char digit, bool after_point) {
    if (after_point) --scale_;
    if (count_ == 0 && digit == '0') return;
    if (count_ < kKeptDigits) {
      digits_[static_cast<std::size_t>(count_++)] = digit;
      return;
    }
    ++scale_;
    if (digit != '0') dropped_nonzero_ = true;
  }

  // The single-precision value nearest to digits x 10^(scale + exponent),
  // ties to even, rounded once from the decimal digits. Never negative: a
  // value above the single range is +infinity, one below it +0.0. `exponent`
  // may be of any size that int64 arithmetic with a field's length keeps
  // exact (callers saturate it).
  float nearest_single(std::int64_t exponent) const;

 private:
  static constexpr int kKeptDigits = 120;
  std::array<char, kKeptDigits> digits_;
  int count_ = 0;
  bool dropped_nonzero_ = false;
  std::int64_t scale_ = 0;
};

}  // namespace torva::fields
