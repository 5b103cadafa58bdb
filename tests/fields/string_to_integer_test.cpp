#include "fields/string_to_integer.h"

#include <gtest/gtest.h>

#include <string>

namespace torva::fields {
namespace {

struct Case {
  std::string text;
  std::int32_t value;
  bool error;
};

TEST(IStringToInteger, ReadsTheFirstBlankDelimitedNumber) {
  const Case cases[] = {
      {"1961", 1961, false},
      {"  61", 61, false},
      {"-999", -999, false},
      {"+12 ", 12, false},
      {"19 5", 19, false},
      {"0000", 0, false},
      // A sign alone is a zero without an error.
      {"-   ", 0, false},
      {"+", 0, false},
      // Blank, other characters inside the number, a second sign.
      {"    ", 0, true},
      {"", 0, true},
      {"19x5", 0, true},
      {"1.5 ", 0, true},
      {"--1 ", 0, true},
      {"1-2 ", 0, true},
      {"\t12 ", 0, true},
      // The 32-bit range, both ends.
      {"2147483647", 2147483647, false},
      {"-2147483648", INT32_MIN, false},
      {"2147483648", 0, true},
      {"-2147483649", 0, true},
      {"99999999999999999999", 0, true},
  };
  for (const Case& c : cases) {
    std::int32_t result = 77;
    const int error = IStringToInteger(c.text, result);
    EXPECT_EQ(result, c.value) << '"' << c.text << '"';
    EXPECT_EQ(error != 0, c.error) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace torva::fields
