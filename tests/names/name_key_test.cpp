#include "names/name_key.h"

#include <gtest/gtest.h>

#include <string>

namespace torva::names {
namespace {

int sign(int v) { return (v > 0) - (v < 0); }

TEST(NameKeys, CompareAsBlankPaddedUpperCaseUnsignedBytes) {
  struct Case {
    std::string a, b;
    int expected;
  };
  const Case cases[] = {
      {"abc.run", "ABC.RUN", 0},  // letter case does not count
      {"AB", "ab  ", 0},          // trailing blanks do not count
      {"A", "A!", -1},            // a prefix sorts first: blank < '!'
      {"A\x01", "A", -1},         // ...but a byte below blank sorts before the padding
      {"a", "_", -1},             // 'a' reads as 'A' (0x41), below '_' (0x5F)
      {"Z", "_", -1},             // '_' is not a letter and stays above 'Z'
      {"z", "\xE9", -1},          // bytes compare unsigned
      {"B", "a", 1},
      {"", " ", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sign(compare_name_keys(c.a, c.b)), c.expected)
        << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(sign(compare_name_keys(c.b, c.a)), -c.expected)
        << '"' << c.b << "\" vs \"" << c.a << '"';
  }
}

}  // namespace
}  // namespace torva::names
