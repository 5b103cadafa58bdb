#include "fields/decimal_input.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace torva::fields {

float DecimalInput::nearest_single(std::int64_t exponent) const {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  if (count_ == 0) return 0.0f;

  // digits, a sticky digit standing for the dropped ones, "e", exponent.
  std::array<char, kKeptDigits + 1 + 1 + 24> text;
  char* end = std::copy_n(digits_.begin(), count_, text.begin());
  std::int64_t power = scale_ + exponent;
  if (dropped_nonzero_) {
    *end++ = '1';
    --power;
  }

  // The value lies in [10^lead, 10^(lead + 1)). Everything from 1e39 up
  // rounds to infinity, everything below 1e-46 (under half the smallest
  // subnormal) to zero; this keeps the exponent text short.
  const std::int64_t lead = power + (end - text.data()) - 1;
  if (lead >= 39) return kInfinity;
  if (lead <= -47) return 0.0f;

  *end++ = 'e';
  end = std::to_chars(end, text.data() + text.size(), power).ptr;

  // from_chars rounds the whole digit string once, to nearest, ties to
  // even. It reports a result beyond the range (an overflow to infinity or
  // an underflow to zero) as result_out_of_range and leaves `value` alone.
  float value = 0.0f;
  const auto result = std::from_chars(text.data(), end, value);
  if (result.ec == std::errc::result_out_of_range) return lead > 0 ? kInfinity : 0.0f;
  return value;
}

}  // namespace torva::fields
