#include "fields/string_to_integer.h"

namespace torva::fields {

namespace {
constexpr int kBadInteger = 1;
}

int IStringToInteger(std::string_view text, std::int32_t& result) {
  result = 0;
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return kBadInteger;
  std::string_view number = text.substr(first);
  number = number.substr(0, number.find(' '));

  bool negative = false;
  if (number.front() == '+' || number.front() == '-') {
    negative = number.front() == '-';
    number.remove_prefix(1);
  }
  // The magnitude is gathered in 64 bits; one past the 32-bit maximum is
  // allowed for the most negative value.
  const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
  std::int64_t magnitude = 0;
  for (const char c : number) {
    if (c < '0' || c > '9') return kBadInteger;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return kBadInteger;
  }
  result = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return 0;
}

}  // namespace torva::fields
