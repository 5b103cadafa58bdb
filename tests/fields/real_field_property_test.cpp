#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "fields/real_field.h"
#include "tests/fields/float_bits.h"
#include "tests/fields/read_one_field.h"

namespace torva::fields {
namespace {

// Nine significant digits identify every single value, so reading them
// back must give the same bits: a check of the rounding over the whole range.
void expect_round_trip(float v) {
  std::array<char, 32> text{};
  const auto printed =
      std::to_chars(text.data(), text.data() + text.size(), v, std::chars_format::scientific, 8);
  const std::string_view field(text.data(), static_cast<std::size_t>(printed.ptr - text.data()));
  float back = 0.0f;
  const ReadOutcome outcome =
      testing::read_one_field(field, {Descriptor::Kind::kReal, 20, 2}, back);
  ASSERT_EQ(outcome.code, 0) << field;
  ASSERT_EQ(bits_of(back), bits_of(v)) << field << " read as " << back;
}

TEST(RealFieldProperty, NineDigitsReadBackExactly) {
  for (std::uint32_t bits : {0x00000000u, 0x80000000u, 0x00000001u, 0x807fffffu, 0x00800000u,
                             0x7f7fffffu, 0xff7fffffu, 0x3f800000u}) {
    expect_round_trip(from_bits(bits));
  }
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::uint32_t> any_bits;
  std::uniform_int_distribution<std::uint32_t> subnormal_bits(1, 0x007fffff);
  for (int i = 0; i < 200000; ++i) {
    const float v = from_bits(any_bits(random));
    if (std::isfinite(v)) expect_round_trip(v);
    const std::uint32_t sign = (i & 1) ? 0x80000000u : 0u;
    if (i % 8 == 0) expect_round_trip(from_bits(sign | subnormal_bits(random)));
  }
}

// The fast path takes the plain spellings and must read them exactly as the
// general reader does; everything else it must leave alone. Fields are drawn
// around the plain shapes (signs, points, exponent letters and signs, blanks
// at both ends, up to 21 digits) with a stray character now and then.
TEST(RealFieldProperty, FastPathReadsAsTheGeneralReader) {
  std::mt19937 random(20240612);
  auto pick = [&](std::string_view from) { return from[random() % from.size()]; };
  auto digits = [&](std::string& field, unsigned most) {
    for (unsigned k = random() % (most + 1); k > 0; --k) field += pick("0123456789");
  };
  const std::string_view strays = " +-.,EeDdQx\t\r\ni9";
  auto check = [](const std::string& field) {
    for (const int decimals : {0, 2}) {
      const std::optional<float> fast = read_real_field(field, decimals);
      const std::optional<float> general = read_general_real(field, decimals);
      ASSERT_EQ(fast.has_value(), general.has_value()) << '"' << field << '"';
      if (!fast) continue;
      if (std::isnan(*general)) {
        EXPECT_TRUE(std::isnan(*fast)) << '"' << field << '"';
      } else {
        ASSERT_EQ(bits_of(*fast), bits_of(*general)) << '"' << field << '"';
      }
    }
  };
  for (int i = 0; i < 300000; ++i) {
    std::string field(random() % 4, ' ');
    if (random() % 3 == 0) field += pick("+-");
    if (random() % 4 == 0) {
      // What editing with two digits writes: "0.DDE+XX".
      field += "0.";
      digits(field, 2);
      field += pick("EE+");
      field += pick("+-");
      digits(field, 2);
      field.append(random() % 2, ' ');
      if (random() % 5 == 0) field.insert(random() % (field.size() + 1), 1, pick(strays));
      check(field);
      if (HasFailure()) return;
      continue;
    }
    if (random() % 4 == 0) field += '0';
    digits(field, random() % 3 == 0 ? 21 : 8);
    if (random() % 2 == 0) field += '.';
    digits(field, random() % 3 == 0 ? 21 : 6);
    if (random() % 2 == 0) {
      if (random() % 4 != 0) field += pick("EeDd");
      if (random() % 3 != 0) field += pick("+-");
      digits(field, 6);
    }
    field.append(random() % 3, ' ');
    if (random() % 5 == 0) field.insert(random() % (field.size() + 1), 1, pick(strays));
    check(field);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace torva::fields
