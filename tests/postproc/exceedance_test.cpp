#include "postproc/exceedance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fields/float_bits.h"

namespace torva::postproc {
namespace {

using fields::bits_of;
using fields::from_bits;

// The weights decide the printed percentiles to the last digit, so they are
// checked by bit pattern. Counts 11, 21, ... have a fraction just above zero;
// frc1 + frc2 is not always 1.
TEST(PercentileWeights, TellingYearCountsByBitPattern) {
  struct Row {
    std::int32_t n, i;
    std::uint32_t fp10, frc1, frc2;
  };
  const Row rows[] = {
      {10, 1, 0x3FF33333, 0x3F666667, 0x3DCCCCCB}, {11, 2, 0x40000000, 0x32800000, 0x3F800000},
      {12, 2, 0x40066666, 0x3DCCCCCF, 0x3F666666}, {14, 2, 0x40133333, 0x3E99999A, 0x3F333333},
      {16, 2, 0x40200000, 0x3F000000, 0x3EFFFFFF}, {20, 2, 0x4039999A, 0x3F666667, 0x3DCCCCC9},
      {21, 3, 0x40400000, 0x33000000, 0x3F800000}, {26, 3, 0x40600000, 0x3F000001, 0x3EFFFFFF},
      {31, 4, 0x40800000, 0x33400000, 0x3F7FFFFF}, {41, 5, 0x40A00000, 0x33800000, 0x3F7FFFFF},
      {51, 6, 0x40C00000, 0x33A00000, 0x3F7FFFFF}, {56, 6, 0x40D00000, 0x3F000001, 0x3EFFFFFD},
      {60, 6, 0x40DCCCCD, 0x3F666668, 0x3DCCCCC1},
  };
  for (const Row& r : rows) {
    const PercentileWeights w = percentile_weights(r.n);
    EXPECT_EQ(w.lower, r.i) << r.n;
    EXPECT_EQ(bits_of(w.fp10), r.fp10) << r.n;
    EXPECT_EQ(bits_of(w.frc1), r.frc1) << r.n;
    EXPECT_EQ(bits_of(w.frc2), r.frc2) << r.n;
  }
  for (std::int32_t n = 10; n <= kMaxYears; ++n) {
    EXPECT_EQ(percentile_weights(n).lower, 1 + (n - 1) / 10) << n;
  }
}

RiskTables ranked_tables(std::int32_t chemicals, std::int32_t years) {
  RiskTables t;
  t.chemical_count = chemicals;
  t.year_count = years;
  for (int c = 0; c < kMaxChemicals; ++c) {
    for (int col = 0; col < kColumns; ++col) {
      for (int r = 0; r < kMaxYears; ++r) {
        // Distinct per chemical and column, descending by row.
        t.cell(c, col, r).value = static_cast<float>((c + 1) * 1000 + col * 61 + (kMaxYears - r));
      }
    }
  }
  return t;
}

TEST(Exceedance, RowOneRuleUpToNineYears) {
  for (std::int32_t n : {9, 1, 0, -4}) {
    const RiskTables t = ranked_tables(3, n);
    const Exceedance e = compute_exceedance(t, 0.5f);
    EXPECT_FALSE(e.percentile);
    for (int c = 0; c < 3; ++c) {
      for (std::size_t k = 0; k < kExceedanceColumns.size(); ++k) {
        EXPECT_EQ(e.values[static_cast<std::size_t>(c)][k],
                  t.cell(c, kExceedanceColumns[k], 0).value);
      }
    }
  }
}

TEST(Exceedance, PercentileRuleInterpolatesRanksIAndNext) {
  // n = 10: frc2 * X(1) + frc1 * X(2), for every chemical and column alike.
  RiskTables t = ranked_tables(2, 10);
  Exceedance e = compute_exceedance(t, 0.0f);
  ASSERT_TRUE(e.percentile);
  // Chemical 2, peak water: X(1) = 2060, X(2) = 2059. The double sum of the
  // two products is exact here, so one rounding to single is the reference.
  const float expected = static_cast<float>(static_cast<double>(from_bits(0x3DCCCCCB)) * 2060.0 +
                                            static_cast<double>(from_bits(0x3F666667)) * 2059.0);
  EXPECT_EQ(e.values[1][0], expected);
  EXPECT_EQ(e.values[2][0], 0.0f);  // chemical 3 is beyond the count

  // n = 11: frc2 = 1 and frc1 = 2^-26, so E is X(2) for ranked columns.
  t = ranked_tables(1, 11);
  e = compute_exceedance(t, 0.0f);
  for (std::size_t k = 0; k < kExceedanceColumns.size(); ++k) {
    EXPECT_EQ(e.values[0][k], t.cell(0, kExceedanceColumns[k], 1).value);
  }

  // n = 16: frc2 = 0.49999997, yet equal ranks x give x exactly.
  t.year_count = 16;
  t.cell(0, kPeakWater, 1).value = 0.7f;
  t.cell(0, kPeakWater, 2).value = 0.7f;
  EXPECT_EQ(compute_exceedance(t, 0.0f).values[0][0], 0.7f);

  // n = 60: rows 6 and 7 enter, nothing beyond.
  t = ranked_tables(1, 60);
  t.cell(0, kPeakWater, 7).value = NAN;
  const float x6 = t.cell(0, kPeakWater, 5).value;
  const float x7 = t.cell(0, kPeakWater, 6).value;
  e = compute_exceedance(t, 0.0f);
  EXPECT_EQ(e.values[0][0], static_cast<float>(static_cast<double>(from_bits(0x3DCCCCC1)) * x6 +
                                               static_cast<double>(from_bits(0x3F666668)) * x7));
}

TEST(Exceedance, NanOperandsPassThrough) {
  RiskTables t = ranked_tables(1, 12);
  t.cell(0, kPeakWater, 2).value = NAN;
  t.cell(0, kYearlyWater, 0).value = INFINITY;  // row 1 is not used at n = 12
  const Exceedance e = compute_exceedance(t, 0.0f);
  EXPECT_TRUE(std::isnan(e.values[0][0]));
  EXPECT_TRUE(std::isfinite(e.values[0][1]));
}

TEST(SimulationAverage, DividesInSinglePrecision) {
  EXPECT_EQ(simulation_average(1.0f, 3), 1.0f / 3.0f);
  EXPECT_TRUE(std::isnan(simulation_average(0.0f, 0)));
  const float negative_count = simulation_average(0.0f, -2);
  EXPECT_EQ(negative_count, 0.0f);
  EXPECT_TRUE(std::signbit(negative_count));
}

}  // namespace
}  // namespace torva::postproc
