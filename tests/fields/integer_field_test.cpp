#include <gtest/gtest.h>

#include <cstdint>

#include "tests/fields/read_one_field.h"

namespace torva::fields {
namespace {

using testing::read_one_field;

struct IntegerCase {
  const char* field;  // exactly the field's columns
  int code;
  std::int32_t value;  // when code is 0
};

void expect_integer(const IntegerCase& c) {
  const int width = static_cast<int>(std::string_view(c.field).size());
  std::int32_t value = -77;
  const ReadOutcome outcome = read_one_field(c.field, {Descriptor::Kind::kInteger, width}, value);
  EXPECT_EQ(outcome.code, c.code) << '"' << c.field << '"';
  EXPECT_EQ(value, c.code == 0 ? c.value : -77) << '"' << c.field << '"';
}

// Blanks count nowhere: the digits may stand in any columns.
TEST(IntegerField, BlanksAreIgnored) {
  for (const IntegerCase& c : {IntegerCase{"7 ", 0, 7},
                               {" 7", 0, 7},
                               {"07", 0, 7},
                               {"       3", 0, 3},
                               {"3       ", 0, 3},
                               {"   3    ", 0, 3},
                               {" - 1 2  ", 0, -12},
                               {"+  45", 0, 45}}) {
    expect_integer(c);
  }
}

// An empty field and a sign with nothing but blanks after it are zero; a
// sign with nothing at all after it is not.
TEST(IntegerField, EmptyFieldsAndLoneSigns) {
  for (const IntegerCase& c : {IntegerCase{"  ", 0, 0},
                               {"- ", 0, 0},
                               {"+ ", 0, 0},
                               {" -", kReadBadInteger, 0},
                               {" +", kReadBadInteger, 0}}) {
    expect_integer(c);
  }
}

TEST(IntegerField, CharactersOtherThanDigitsAreBad) {
  for (const char* field : {"1.", "A1", "\t7", "7\t", "--1", "1-", "1e2"}) {
    expect_integer({field, kReadBadInteger, 0});
  }
}

// The magnitude limit is the same for both signs.
TEST(IntegerField, Overflow) {
  for (const IntegerCase& c : {IntegerCase{"2147483647", 0, 2147483647},
                               {"-2147483647", 0, -2147483647},
                               {"2147483648", kReadIntegerOverflow, 0},
                               {"-2147483648", kReadIntegerOverflow, 0},
                               {"99999999999999999999999", kReadIntegerOverflow, 0},
                               {"99999999999999999999999X", kReadBadInteger, 0}}) {
    expect_integer(c);
  }
}

TEST(IntegerField, OutcomeTexts) {
  std::int32_t value = 0;
  EXPECT_EQ(read_one_field("1.", {Descriptor::Kind::kInteger, 2}, value).text,
            "Bad value during integer read");
  EXPECT_EQ(read_one_field("2147483648", {Descriptor::Kind::kInteger, 10}, value).text,
            "Value overflowed during integer read");
}

}  // namespace
}  // namespace torva::fields
