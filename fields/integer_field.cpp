#include "fields/integer_field.h"

#include <cstdint>

#include "fields/field_chars.h"

namespace torva::fields {

IntegerField read_integer_field(std::string_view field) {
  std::size_t i = skip_blanks(field, 0);
  if (i == field.size()) return {};

  bool negative = false;
  if (field[i] == '+' || field[i] == '-') {
    if (i + 1 == field.size()) return {IntegerStatus::kBad};
    negative = field[i] == '-';
    ++i;
  }

  // The magnitude stops growing once it is too big; the scan goes on so
  // that a bad character later in the field is still reported as such.
  constexpr std::int64_t kLimit = 2147483647;
  std::int64_t magnitude = 0;
  for (; i < field.size(); ++i) {
    const char c = field[i];
    if (c == ' ') continue;
    if (!is_digit(c)) return {IntegerStatus::kBad};
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (c - '0');
  }
  if (magnitude > kLimit) return {IntegerStatus::kOverflow};
  const auto value = static_cast<std::int32_t>(magnitude);
  return {IntegerStatus::kOk, negative ? -value : value};
}

}  // namespace torva::fields
