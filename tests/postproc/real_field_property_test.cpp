/*
 * Prints single values in scientific form with nine significant digits, reads each text back
 * through read_one_field with a kReal descriptor, and requires success and the same bits. Fixed
 * edge values come first, then random bit patterns, with extra subnormals mixed in.
 */
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string_view>

#include "tests/postproc/float_bits.h"
#include "tests/postproc/read_one_field.h"

namespace torva::postproc {
namespace {

// Nine significant digits identify every single value, so reading them
// back must give the same bits: a check of the rounding over the whole range.
void expect_round_trip(float v) {
  std::array<char, 32> text{};
  // Eight digits after the point give nine significant digits; 32 chars hold the longest such
  // text, e.g. "-1.17549435e-38" is 15.
  const auto printed =
      std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::scientific, 8);
  const std::string_view field(text.data(), static_cast<std::size_t>(printed.ptr - text.data()));
  float back = 0.0f;
  const ReadOutcome outcome =
      testing::read_one_field(field, {Descriptor::Kind::kReal, 20, 2}, back);
  // Any nonzero outcome code fails before the bits are compared.
  ASSERT_EQ(outcome.code, 0) << field;
  ASSERT_EQ(bits_of(back), bits_of(v)) << field << " read as " << back;
}

TEST(RealFieldProperty, NineDigitsReadBackExactly) {
  // Both zeros, a smallest and a largest subnormal, the smallest normal, the largest finite of
  // each sign, and one.
  for (std::uint32_t bits : {0x00000000u, 0x80000000u, 0x00000001u, 0x807fffffu, 0x00800000u,
                             0x7f7fffffu, 0xff7fffffu, 0x3f800000u}) {
    expect_round_trip(from_bits(bits));
  }
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::uint32_t> any_bits;
  std::uniform_int_distribution<std::uint32_t> subnormal_bits(1, 0x007fffff);
  for (int i = 0; i < 200000; ++i) {
    const float v = from_bits(any_bits(random));
    // Random bits include NaN and infinity patterns, which have no nine-digit text, so they are
    // skipped.
    if (std::isfinite(v)) expect_round_trip(v);
    const std::uint32_t sign = (i & 1) ? 0x80000000u : 0u;
    // Every eighth pass adds a subnormal, a range that uniform random bits reach rarely.
    if (i % 8 == 0) expect_round_trip(from_bits(sign | subnormal_bits(random)));
  }
}

}  // namespace
}  // namespace torva::postproc
