// Compares the edited fields of many single values with the slow reference,
// which shares nothing with the editor.
#include "tests/fields/field_edit_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "fields/field_edit.h"
#include "tests/fields/float_bits.h"

namespace torva::fields {
namespace {

// The single nearest to the decimal text.
float single_of(const std::string& text) {
  float v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

// ---- Values ----------------------------------------------------------------

// The `count` singles on each side of v, v included, with both signs.
void add_neighbours(std::vector<float>& values, float v, std::uint32_t count) {
  const auto bits = bits_of(std::fabs(v));
  for (std::uint32_t b = bits - std::min(bits, count); b <= bits + count; ++b) {
    values.push_back(from_bits(b));
    values.push_back(-from_bits(b));
  }
}

std::vector<float> sample_values() {
  std::mt19937 random(20240611);  // fixed: a failure reproduces
  std::vector<float> values;

  // Every exponent, NaNs and infinities included, both signs.
  for (int i = 0; i < 100000; ++i) values.push_back(from_bits(random()));

  // Subnormals: expansions of up to 105 digits, far below the classes.
  for (int i = 0; i < 10000; ++i) values.push_back(from_bits(random() & 0x807FFFFF));

  // Short dyadic values k x 2^j: their expansions end early, so the digit
  // after the kept ones is often an exact 5 (a half to round away).
  for (int i = 0; i < 30000; ++i) {
    const std::uint32_t bits = 1 + random() % 24;
    const auto k = static_cast<float>(random() >> (32 - bits));
    const int j = static_cast<int>(random() % 81) - 40;
    values.push_back((random() & 1) ? -std::ldexp(k, j) : std::ldexp(k, j));
  }

  // The class limits of G15.5E2 and the end of its fixed form.
  for (int k = -1; k <= 4; ++k) add_neighbours(values, reference::class_limit(k), 300);
  add_neighbours(values, 99999.5f, 300);

  // Where four, five or two kept digits carry into a new leading digit.
  for (int k = -45; k <= 38; ++k) {
    for (const char* mantissa : {"99995e", "999995e", "995e"}) {
      const float v = single_of(mantissa + std::to_string(k));
      if (std::isfinite(v) && v != 0) add_neighbours(values, v, 8);
    }
  }
  return values;
}

// ---- Comparison ------------------------------------------------------------

TEST(FieldEditReference, AgreesOnSampledSingles) {
  int mismatches = 0;
  for (const float v : sample_values()) {
    std::string e14, e11, g15;
    append_exponent(e14, v, 14, 4);
    append_exponent(e11, v, 11, 2);
    append_general(g15, v);
    const reference::Digits41 x =
        std::isfinite(v) ? reference::digits_41(v) : reference::Digits41{};
    const std::string r14 = reference::exponent_field(v, x, 14, 4);
    const std::string r11 = reference::exponent_field(v, x, 11, 2);
    const std::string rg = reference::general_field(v, x);
    if (e14 != r14 || e11 != r11 || g15 != rg) {
      ADD_FAILURE() << "bits 0x" << std::hex << bits_of(v) << ": E14.4 [" << e14 << "] want ["
                    << r14 << "], E11.2 [" << e11 << "] want [" << r11 << "], G15.5E2 [" << g15
                    << "] want [" << rg << "]";
      if (++mismatches == 10) return;
    }
  }
}

}  // namespace
}  // namespace torva::fields
