#include "fields/field_edit.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fields/exponent_field.h"
#include "tests/fields/float_bits.h"

namespace torva::fields {
namespace {

// "x", then `before` blanks, the characters and `after` blanks: what a field
// appended to a line holding "x" must leave.
std::string after_x(int before, const char* characters, int after = 0) {
  std::string line = "x";
  line.append(static_cast<std::size_t>(before), ' ');
  line += characters;
  line.append(static_cast<std::size_t>(after), ' ');
  return line;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A field written after some text that must stay as it is.
struct ExponentCase {
  float value;
  int width;
  int digits;
  int blanks;  // before the characters
  const char* characters;
};

void expect_exponent_fields(const std::vector<ExponentCase>& cases) {
  for (const auto& c : cases) {
    std::string line = "x";
    append_exponent(line, c.value, c.width, c.digits);
    EXPECT_EQ(line, after_x(c.blanks, c.characters))
        << "E" << c.width << "." << c.digits << " of bits 0x" << std::hex << bits_of(c.value);
    EXPECT_EQ(line.size(), 1u + static_cast<std::size_t>(c.width));

    // The report's fields, edited inline, must give the same.
    std::string inline_field(static_cast<std::size_t>(c.width), '?');
    if (c.width == 11 && c.digits == 2) put_exponent<11, 2>(inline_field.data(), c.value);
    if (c.width == 14 && c.digits == 4) put_exponent<14, 4>(inline_field.data(), c.value);
    if (inline_field.find('?') == std::string::npos) {
      EXPECT_EQ("x" + inline_field, line) << "inline E" << c.width << "." << c.digits;
    }
  }
}

// The sign comes from the sign bit alone: a negative zero keeps its minus,
// a NaN never shows one, and no plus sign is ever written.
TEST(ExponentField, SignFromTheSignBit) {
  expect_exponent_fields({
      {0.0f, 14, 4, 4, "0.0000E+00"},
      {-0.0f, 14, 4, 3, "-0.0000E+00"},
      {-2.5f, 14, 4, 3, "-0.2500E+01"},
      {-0.5f, 11, 2, 2, "-0.50E+00"},
      {kNaN, 14, 4, 11, "NaN"},
      {-kNaN, 14, 4, 11, "NaN"},
      {kInf, 14, 4, 6, "Infinity"},
      {-kInf, 14, 4, 5, "-Infinity"},
      {-kNaN, 11, 2, 8, "NaN"},
  });
}

// The digits come from the exact binary value, not from a shorter decimal:
// 0.0012345 is stored as 0.00123449997... and must not round up as the
// decimal would; exact halves (0.125, 0.0625) round away from zero, not to
// even.
TEST(ExponentField, RoundsTheExactValueHalvesAway) {
  expect_exponent_fields({
      {1.0f, 14, 4, 4, "0.1000E+01"},
      {0.00123456f, 14, 4, 4, "0.1235E-02"},
      {0.0012345f, 14, 4, 4, "0.1234E-02"},
      {0.125f, 11, 2, 3, "0.13E+00"},
      {0.0625f, 11, 2, 3, "0.63E-01"},
      {0.15625f, 14, 4, 4, "0.1563E+00"},
      {-0.15625f, 14, 4, 3, "-0.1563E+00"},
  });
}

// A carry through every kept digit widens the number: it becomes 1 followed
// by zeros and the exponent goes up, also across the sign of the exponent.
TEST(ExponentField, CarryRaisesTheExponent) {
  expect_exponent_fields({
      {9.99996f, 14, 4, 4, "0.1000E+02"},
      {0.0999995f, 11, 2, 3, "0.10E+00"},
      {-99.5f, 11, 2, 2, "-0.10E+03"},
  });
}

// The extremes of single precision: the largest value, the smallest normal
// and the smallest subnormal, whose exact expansions run to 100 digits.
TEST(ExponentField, ExtremeMagnitudes) {
  expect_exponent_fields({
      {std::numeric_limits<float>::max(), 14, 4, 4, "0.3403E+39"},
      {-std::numeric_limits<float>::max(), 11, 2, 2, "-0.34E+39"},
      {std::numeric_limits<float>::min(), 14, 4, 4, "0.1175E-37"},
      {from_bits(0x00000001), 14, 4, 4, "0.1401E-44"},
      {from_bits(0x80000001), 11, 2, 2, "-0.14E-44"},
  });
}

// A field one column too narrow drops the leading 0; narrower still, too
// narrow for NaN or Infinity, or asked for digits it cannot show, it is
// asterisks. Always exactly w characters.
TEST(ExponentField, NarrowFields) {
  expect_exponent_fields({
      {1.0f, 10, 4, 0, "0.1000E+01"},
      {1.0f, 9, 4, 0, ".1000E+01"},
      {-1.0f, 10, 4, 0, "-.1000E+01"},
      {-1.0f, 9, 4, 0, "*********"},
      {1.0f, 8, 4, 0, "********"},
      {kInf, 7, 2, 0, "*******"},
      {kNaN, 2, 1, 0, "**"},
      {1.0f, 14, 0, 0, "**************"},  // no digit to show
      {1.0f, 3, 41, 0, "***"},             // more digits than are kept
      {1.0f, 0, 4, 0, ""},
  });
}

// Three-digit exponents cannot come from a single value, so they are fed to
// the field directly: Ew.d writes sign and three digits without the letter,
// G15.5E2 and any exponent above 999 give asterisks.
TEST(ExponentField, WideExponents) {
  DecimalDigits value;
  value.digits.fill('0');
  value.digits[0] = '1';
  value.digits[1] = '2';
  value.digits[2] = '3';
  value.digits[3] = '4';
  value.digits[4] = '5';
  struct Case {
    int exponent;
    WideExponent wide;
    const char* field;
  };
  for (const Case& c : {
           Case{99, WideExponent::three_digits, "    0.1235E+99"},
           Case{100, WideExponent::three_digits, "    0.1235+100"},
           Case{-999, WideExponent::three_digits, "    0.1235-999"},
           Case{1000, WideExponent::three_digits, "**************"},
           Case{100, WideExponent::asterisks, "**************"},
       }) {
    value.exponent = c.exponent;
    std::string line(14, '?');
    put_exponent_field(line.data(), false, value, 14, 4, c.wide);
    EXPECT_EQ(line, c.field) << "exponent " << c.exponent;
  }
}

// Iw: the minus sign counts against the width, and the most negative value
// has no positive counterpart to take the magnitude of.
TEST(IntegerField, RightJustifiedOrAsterisks) {
  struct Case {
    std::int32_t value;
    int width;
    const char* field;
  };
  for (const Case& c : {
           Case{7, 2, " 7"},
           Case{60, 2, "60"},
           Case{0, 2, " 0"},
           Case{-9, 2, "-9"},
           Case{100, 2, "**"},
           Case{-10, 2, "**"},
           Case{std::numeric_limits<std::int32_t>::min(), 11, "-2147483648"},
           Case{std::numeric_limits<std::int32_t>::min(), 10, "**********"},
       }) {
    std::string line(static_cast<std::size_t>(c.width), '?');
    EXPECT_EQ(put_integer(line.data(), c.value, c.width), line.data() + c.width);
    EXPECT_EQ(line, c.field) << "I" << c.width << " of " << c.value;
  }
}

struct GeneralCase {
  float value;
  int before;
  const char* characters;
  int after;
};

void expect_general_fields(const std::vector<GeneralCase>& cases) {
  for (const auto& c : cases) {
    std::string line = "x";
    append_general(line, c.value);
    EXPECT_EQ(line, after_x(c.before, c.characters, c.after))
        << "G15.5E2 of bits 0x" << std::hex << bits_of(c.value);
    EXPECT_EQ(line.size(), 16u);
  }
}

// Fixed and exponent forms, the trace weights among them: values just below
// a round decimal (1.8999999, 0.09999999) must show the rounded decimal, a
// tiny weight switches to the exponent form, and a negative zero keeps its
// minus in the fixed form.
TEST(GeneralField, FixedAndExponentForms) {
  expect_general_fields({
      {0.0f, 5, "0.0000", 4},
      {-0.0f, 4, "-0.0000", 4},
      {1.0f, 5, "1.0000", 4},
      {1.9f, 5, "1.9000", 4},
      {0.5f, 4, "0.50000", 4},
      {0.09999999f, 4, "0.10000", 4},
      {12.5f, 5, "12.500", 4},
      {99999.0f, 5, "99999.", 4},
      {1.4901161E-08f, 4, "0.14901E-07", 0},
      {123456.0f, 4, "0.12346E+06", 0},
      {kNaN, 12, "NaN", 0},
      {-kInf, 6, "-Infinity", 0},
      {-1.0f, 4, "-1.0000", 4},
      {-123456.0f, 3, "-0.12346E+06", 0},
      {from_bits(0x3F7FFFFF), 5, "1.0000", 4},       // 0.99999994
      {from_bits(0x3EFFFFFF), 4, "0.50000", 4},      // 0.49999997
      {from_bits(0x3DCCCCC1), 4, "0.10000", 4},      // 0.0999999121
      {from_bits(0x00000001), 4, "0.14013E-44", 0},  // smallest subnormal
      {std::numeric_limits<float>::max(), 4, "0.34028E+39", 0},
      {12345.5f, 5, "12346.", 4},
  });
}

// Each class limit b(k) is the single nearest 0.999995 x 10^k, which may lie
// on either side of the decimal: b(k) itself belongs to the class above and
// rounds up to the next power of ten, the single just below it stays in the
// class below and shows five nines. 99999.5 is the last limit.
TEST(GeneralField, ClassLimits) {
  expect_general_fields({
      {from_bits(0x3DCCCC8A), 4, "0.10000", 4},      // b(-1), above 0.0999995
      {from_bits(0x3DCCCC89), 4, "0.99999E-01", 0},  // just below b(-1)
      {from_bits(0x3F7FFFAC), 5, "1.0000", 4},       // b(0), below 0.999995
      {from_bits(0x3F7FFFAB), 4, "0.99999", 4},
      {from_bits(0x411FFFCC), 5, "10.000", 4},  // b(1)
      {from_bits(0x411FFFCB), 5, "9.9999", 4},
      {from_bits(0x42C7FFBE), 5, "100.00", 4},  // b(2)
      {from_bits(0x42C7FFBD), 5, "99.999", 4},
      {from_bits(0x4479FFAE), 5, "1000.0", 4},  // b(3)
      {from_bits(0x4479FFAD), 5, "999.99", 4},
      {from_bits(0x461C3FCD), 5, "10000.", 4},  // b(4)
      {from_bits(0x461C3FCC), 5, "9999.9", 4},
      {99999.5f, 4, "0.10000E+06", 0},
      {from_bits(0x47C34FBF), 5, "99999.", 4},  // 99999.4921875
      {-99999.5f, 3, "-0.10000E+06", 0},
      {from_bits(0xC61C3FCD), 4, "-10000.", 4},
  });
}

// Remembered fields must be those of the value asked for, also when values
// that share an entry take turns: -0.0 against the +0.0 an entry starts
// with, then values recurring among more distinct ones than there are
// entries.
TEST(RememberedFields, GiveTheFieldOfTheValueAskedFor) {
  RememberedFields<11, 2> fields;
  std::vector<float> values = {-0.0f, 0.0f, -0.0f, kNaN, kInf, 0.125f, -0.125f};
  std::mt19937 random(20240615);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(static_cast<float>(random() % 3000) * 1e-4f);
    values.push_back(from_bits(random()));
  }
  for (const float v : values) {
    std::string remembered(11, '?');
    std::string edited(11, '?');
    fields.put(remembered.data(), v);
    put_exponent<11, 2>(edited.data(), v);
    ASSERT_EQ(remembered, edited) << "bits 0x" << std::hex << bits_of(v);
  }
}

}  // namespace
}  // namespace torva::fields
