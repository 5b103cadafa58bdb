/*
 * Checks that std::to_chars prints the double nearest 0.1 to twenty exact digits.
 */
#include <gtest/gtest.h>

#include <charconv>

TEST(Smoke, ToCharsIsExact) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, 0.1, std::chars_format::scientific, 20);
  EXPECT_EQ(std::string(buf, r.ptr), "1.00000000000000005551e-01");
}
