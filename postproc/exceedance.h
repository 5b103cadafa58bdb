// The numbers of the summary block: the exceedance value of nine columns of
// each chemical, the percentile weights with their trace lines, and the
// simulation average.
#pragma once

#include <array>
#include <cstdint>

#include "postproc/risk_tables.h"

namespace torva::postproc {

// The nine columns that get an exceedance value, in the order of the
// summary block's lines 1, 2 and 4 to 10.
inline constexpr std::array<Column, 9> kExceedanceColumns = {
    kPeakWater,  kYearlyWater, kDay4Water,   kDay21Water,  kDay60Water,
    kDay90Water, kDay1Water,   kPeakBenthic, kDay21Benthic};

// Above this year count the 90th percentile is interpolated; up to it the
// exceedance value is the largest value, row 1.
inline constexpr std::int32_t kRowOneLimit = 9;

struct PercentileWeights {
  float fp10 = 0.0f;       // the position 1 + (n - 1) * 0.1f, rounded to single
  std::int32_t lower = 0;  // the lower rank i, 1-based
  float frc1 = 0.0f;       // weight of rank i + 1
  float frc2 = 0.0f;       // weight of rank i
};

// The weights for a year count from 10 to kMaxYears. The position is formed
// exactly (in double, where it is exact) from the single value nearest 0.1;
// i truncates the rounded fp10, and both weights come from the unrounded
// fraction.
PercentileWeights percentile_weights(std::int32_t year_count);

struct Exceedance {
  bool percentile = false;    // the rule: row 1 (false) or 90th percentile (true)
  PercentileWeights weights;  // under the percentile rule only
  float average = 0.0f;       // simulation average of the risk report
  // values[chemical][k] for the columns of kExceedanceColumns.
  std::array<std::array<float, 9>, kMaxChemicals> values{};
};

// sum / n in single precision: a quiet NaN for n = 0, a negative zero for a
// negative n (whose sum is 0).
float simulation_average(float sum, std::int32_t year_count);

// The exceedance values of chemicals 1 to the chemical count. The year
// count must be at most kMaxYears.
Exceedance compute_exceedance(const RiskTables& tables, float average);

// The printed scale: x * 1000 rounded once to single precision.
inline float ppb(float x) { return x * 1000.0f; }

}  // namespace torva::postproc
