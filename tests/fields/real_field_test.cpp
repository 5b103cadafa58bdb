#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "tests/fields/float_bits.h"
#include "tests/fields/read_one_field.h"

namespace torva::fields {
namespace {

using testing::read_one_field;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();

struct RealCase {
  std::string field;
  std::optional<float> expected;  // nullopt: a bad value
  int width = 10;
  int decimals = 2;
};

// Compares bit patterns, so that -0.0 differs from +0.0; any NaN matches a
// NaN.
void expect_real(const RealCase& c) {
  constexpr float kUntouched = 123.0f;
  float value = kUntouched;
  const ReadOutcome outcome =
      read_one_field(c.field, {Descriptor::Kind::kReal, c.width, c.decimals}, value);
  if (!c.expected) {
    EXPECT_EQ(outcome.code, kReadBadReal) << '"' << c.field << '"';
    EXPECT_EQ(outcome.text, "Bad value during floating point read");
    EXPECT_EQ(value, kUntouched) << '"' << c.field << '"';
    return;
  }
  ASSERT_EQ(outcome.code, 0) << '"' << c.field << '"';
  if (std::isnan(*c.expected)) {
    EXPECT_TRUE(std::isnan(value)) << '"' << c.field << '"';
  } else {
    EXPECT_EQ(bits_of(value), bits_of(*c.expected)) << '"' << c.field << "\" read as " << value;
  }
}

void expect_reals(std::initializer_list<RealCase> cases) {
  for (const RealCase& c : cases) expect_real(c);
}

TEST(RealField, MantissaAndExponentForms) {
  expect_reals({
      {"1.234E-03", 0.001234f},
      {"1 .5 E- 2", 0.015f},
      {"1.5-02", 0.015f},
      {"1.5+2", 150.0f},
      {"-1.5d2", -150.0f},
      {"1.5D-2", 0.015f},
      {"+1.5e+2", 150.0f},
      {"+ 1.5", 1.5f},
      {"1.5E 2 3", 1.5e23f},
      {"1961", 1961.0f, 6, 0},
      {"1961.5", 1961.5f, 6, 0},
  });
}

// Without a decimal point the last d digits are decimals, exponent or not.
TEST(RealField, ImpliedDecimals) {
  expect_reals({
      {"1234", 12.34f},
      {"1234E-03", 0.01234f},
      {"-5", -0.05f},
      {"123.4", 123.4f},
      {"1234", 1234.0f, 6, 0},
  });
}

// Which zeros carry the field's sign: a lone sign does not, a point or an
// exponent without digits and a zero mantissa do.
TEST(RealField, Zeros) {
  expect_reals({
      {"", 0.0f},
      {"-", 0.0f},
      {"E+03", 0.0f},
      {"-E+03", -0.0f},
      {".", 0.0f},
      {"-.", -0.0f},
      {"-0.00E+00", -0.0f},
      {"0.00E+00", 0.0f},
  });
}

TEST(RealField, InfinityAndNaNSpellings) {
  expect_reals({
      {"NaN", kNaN},
      {"nan(1)", kNaN},
      {"NAN(ab12)", kNaN},
      {"nan()", kNaN},
      {"Infinity", kInf},
      {"-INF", -kInf},
      {"inf xyz", kInf},  // only the characters up to the first blank count
      {"infinit", std::nullopt},
      {"nanx", std::nullopt},
      {"nan(a-b)", std::nullopt},
      {"nan(1", std::nullopt},
      {"in", std::nullopt},  // fewer than three characters left
  });
}

TEST(RealField, BadValues) {
  expect_reals({
      {"1.5Q+02", std::nullopt},
      {"1.5E", std::nullopt},
      {"1.5E+", std::nullopt},
      {"1.5-", std::nullopt},
      {"E", std::nullopt},
      {"1.2.3", std::nullopt},
      {"1.5X", std::nullopt},
      {"1.5E+0X", std::nullopt},
      {"1.5-+2", std::nullopt},
      {"\t1.5", std::nullopt},
  });
}

// A correctly rounded result needs all digits at once: rounding to double
// first turns a value just above a midpoint into the midpoint itself, and a
// digit string cut short may lose the digit that decides.
TEST(RealField, RoundsOnceTiesToEven) {
  const std::string midpoint = "1.000000059604644775390625";  // 1 + 2^-24
  const std::string zeros(150, '0');
  auto wide = [](std::string field, float expected) {
    const int width = static_cast<int>(field.size());
    return RealCase{std::move(field), expected, width, 0};
  };
  expect_reals({
      wide("16777217", 16777216.0f),  // 2^24 + 1: tie, down to even
      wide("16777219", 16777220.0f),  // 2^24 + 3: tie, up to even
      wide(midpoint, 1.0f),
      wide(midpoint + "1", from_bits(0x3f800001u)),
      wide(midpoint + zeros, 1.0f),
      wide(midpoint + zeros + "1", from_bits(0x3f800001u)),
      wide("0." + zeros + "15E+151", 1.5f),  // leading zeros keep their places
      wide("1" + zeros + "E-150", 1.0f),     // digits beyond the kept ones keep theirs
      wide("15" + zeros + ".E-151", 1.5f),
  });
}

// The ends of the single range, including the midpoints to infinity and to
// zero (both tie to the even neighbour, infinity and zero).
TEST(RealField, RangeEnds) {
  const std::string half_min_subnormal =
      "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743"
      "319094181060791015625E-46";
  auto wide = [](std::string field, float expected) {
    const int width = static_cast<int>(field.size());
    return RealCase{std::move(field), expected, width, 0};
  };
  expect_reals({
      {"3.4028235E+38", kMax, 14},
      {"3.4028236E+38", kInf, 14},
      {"1.0E+39", kInf},
      {"-1.0E+39", -kInf},
      wide("340282356779733661637539395458142568447", kMax),
      wide("340282356779733661637539395458142568448", kInf),
      wide("-340282356779733661637539395458142568448", -kInf),
      {"1.17549435E-38", std::numeric_limits<float>::min(), 14},
      {"1.4E-45", from_bits(0x00000001u)},
      {"-1.4E-45", from_bits(0x80000001u)},
      {"7.1E-46", from_bits(0x00000001u)},
      {"7.0E-46", 0.0f},
      wide(half_min_subnormal, 0.0f),
      wide("-" + half_min_subnormal, -0.0f),
  });
}

// Exponents of any size are converted, never refused.
TEST(RealField, HugeExponents) {
  expect_reals({
      {"1E+9999", kInf},
      {"-1E-9999", -0.0f},
      {"1E999999999999999999999", kInf, 23},
      {"-1E-99999999999999999999", -0.0f, 24},
      {"0E99999999999999999999", 0.0f, 22},
  });
}

}  // namespace
}  // namespace torva::fields
