// Checks the fast paths of reading and editing against the exact paths they
// stand in for, over their whole domains:
//  - reading: every spelling of the two-digit form "-0.DDE+XX" against the
//    general reader; mantissa x 10^exponent for every mantissa from 0 to
//    2^24 and every exponent from -10 to 10, the one-operation conversion
//    against the rounding from the decimal digits;
//  - editing: every single bit pattern, the shown digits of the exponent
//    form (1 to 6 digits) and of the fixed form (0 to 5 decimals), and the
//    inline E11.2 and E14.4 fields, against the 41-digit path; the
//    remembered E11.2 fields against the inline ones.
// Usage: fast_paths_exhaustive [THREADS [STEP]] (STEP: every STEP-th item of
// each domain). Prints the first mismatch and exits with 1; exits with 0
// when everything agrees.
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "fields/decimal_digits.h"
#include "fields/decimal_input.h"
#include "fields/exponent_field.h"
#include "fields/field_edit.h"
#include "fields/plain_real.h"
#include "fields/real_field.h"
#include "fields/shown_digits.h"
#include "tests/fields/exhaustive_harness.h"

namespace {

using namespace torva::fields;
using namespace torva::fields::test;

// ---- Reading ---------------------------------------------------------------

float exact_decimal(std::uint64_t mantissa, int exponent) {
  DecimalInput input;
  const std::string digits = std::to_string(mantissa);
  for (const char digit : digits) input.push(digit, false);
  return input.nearest_single(exponent);
}

bool check_reading(std::uint64_t item) {
  constexpr std::uint64_t kMantissas = (std::uint64_t{1} << 24) + 1;
  const std::uint64_t mantissa = item % kMantissas;
  const int exponent = static_cast<int>(item / kMantissas) - 10;
  const std::optional<float> fast = exact_small_decimal(mantissa, exponent);
  const float exact = exact_decimal(mantissa, exponent);
  if (!fast || std::bit_cast<std::uint32_t>(*fast) != std::bit_cast<std::uint32_t>(exact)) {
    report_mismatch(std::to_string(mantissa) + "e" + std::to_string(exponent) + " reads as " +
                    (fast ? hex(std::bit_cast<std::uint32_t>(*fast)) : "nothing") + ", exactly " +
                    hex(std::bit_cast<std::uint32_t>(exact)));
    return false;
  }
  return true;
}

// Every spelling of the two-digit form "[-]0.DDE+XX", as an E10.2 field,
// through the reader against its general path.
bool check_two_digit_form(std::uint64_t item) {
  std::string field = "  0.00E+00";
  field[1] = item % 2 == 0 ? ' ' : '-';
  field[4] = static_cast<char>('0' + item / 2 % 10);
  field[5] = static_cast<char>('0' + item / 20 % 10);
  field[7] = item / 200 % 2 == 0 ? '+' : '-';
  field[8] = static_cast<char>('0' + item / 400 % 10);
  field[9] = static_cast<char>('0' + item / 4000 % 10);
  const std::optional<float> fast = read_real_field(field, 2);
  const std::optional<float> exact = read_general_real(field, 2);
  if (fast && exact &&
      std::bit_cast<std::uint32_t>(*fast) == std::bit_cast<std::uint32_t>(*exact)) {
    return true;
  }
  report_mismatch("\"" + field + "\" reads as " +
                  (fast ? hex(std::bit_cast<std::uint32_t>(*fast)) : "nothing") + ", exactly " +
                  (exact ? hex(std::bit_cast<std::uint32_t>(*exact)) : "nothing"));
  return false;
}

// ---- Editing ---------------------------------------------------------------

// The exact path's digits of m kept to `keep` digits, as an integer, and
// their exponent.
ShownDigits exact_digits(const DecimalDigits& digits, int keep) {
  DecimalDigits value = digits;
  round_half_away(value, keep);
  std::uint32_t n = 0;
  for (int i = 0; i < keep; ++i) n = n * 10 + static_cast<std::uint32_t>(value.digits[i] - '0');
  return {n, value.exponent};
}

template <int Width, int Digits>
bool same_field(float v, const DecimalDigits& digits) {
  std::string fast(Width, '?');
  std::string exact(Width, '?');
  put_exponent<Width, Digits>(fast.data(), v);
  if (std::isfinite(v)) {
    put_exponent_field(exact.data(), std::signbit(v), digits, Width, Digits,
                       WideExponent::three_digits);
  } else {
    put_exponent(exact.data(), v, Width, Digits);
  }
  if (fast == exact) return true;
  report_mismatch(hex(std::bit_cast<std::uint32_t>(v)) + ": E" + std::to_string(Width) + "." +
                  std::to_string(Digits) + " [" + fast + "], exactly [" + exact + "]");
  return false;
}

bool check_editing(std::uint64_t item) {
  const auto bits = static_cast<std::uint32_t>(item);
  const float v = std::bit_cast<float>(bits);
  const DecimalDigits digits =
      std::isfinite(v) ? significant_digits(std::fabs(v)) : DecimalDigits{};
  if (!same_field<11, 2>(v, digits) || !same_field<14, 4>(v, digits)) return false;

  // The yearly table's remembered fields, each thread with its own.
  thread_local RememberedFields<11, 2> remembered;
  std::string field(11, '?');
  std::string edited(11, '?');
  remembered.put(field.data(), v);
  put_exponent<11, 2>(edited.data(), v);
  if (field != edited) {
    report_mismatch(hex(bits) + ": remembered [" + field + "], edited [" + edited + "]");
    return false;
  }
  if (!std::isfinite(v)) return true;

  const float m = std::fabs(v);
  for (int count = 1; count <= kMaxShownDigits; ++count) {
    const std::optional<ShownDigits> fast = exponent_form_digits(m, count);
    if (!fast) continue;
    const ShownDigits exact = exact_digits(digits, count);
    if (fast->digits != exact.digits || fast->exponent != exact.exponent) {
      report_mismatch(hex(bits) + ": " + std::to_string(count) + " digits " +
                      std::to_string(fast->digits) + "E" + std::to_string(fast->exponent) +
                      ", exactly " + std::to_string(exact.digits) + "E" +
                      std::to_string(exact.exponent));
      return false;
    }
  }
  for (int decimals = 0; decimals <= 5; ++decimals) {
    const std::optional<std::uint32_t> fast = fixed_form_digits(m, decimals);
    const int keep = digits.exponent + decimals;
    if (!fast || keep < 0 || keep >= DecimalDigits::kCount) continue;
    DecimalDigits value = digits;
    round_half_away(value, keep);
    std::uint32_t exact = 0;
    for (int i = 0; i < value.exponent + decimals; ++i) {
      exact =
          exact * 10 + static_cast<std::uint32_t>(value.digits[static_cast<std::size_t>(i)] - '0');
    }
    if (*fast != exact) {
      report_mismatch(hex(bits) + ": " + std::to_string(decimals) + " decimals " +
                      std::to_string(*fast) + ", exactly " + std::to_string(exact));
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<ExhaustiveOptions> options = exhaustive_options(argc, argv);
  if (!options) return 2;
  say("checking 1 in " + std::to_string(options->step) + " of the items of each domain on " +
      std::to_string(options->threads) + " threads");
  const Stopwatch time;
  run_blocks(40000, *options, check_two_digit_form);
  run_blocks(((std::uint64_t{1} << 24) + 1) * 21, *options, check_reading);
  if (mismatch_found()) return 1;
  say("reading: the two-digit forms, and the mantissas up to 2^24 with exponents -10 to 10, "
      "agree (" +
      time.seconds() + " s)");
  run_blocks(std::uint64_t{1} << 32, *options, check_editing);
  if (mismatch_found()) return 1;
  say("editing: the bit patterns agree (" + time.seconds() + " s)");
  return 0;
}
