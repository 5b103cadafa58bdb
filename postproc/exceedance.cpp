#include "postproc/exceedance.h"

#include "postproc/pair_sum.h"

namespace torva::postproc {

namespace {

// The single value nearest 0.1, 13421773 * 2^-27.
constexpr float kPositionStep = 0.1f;

}  // namespace

PercentileWeights percentile_weights(std::int32_t year_count) {
  // (n - 1) * step has at most 30 significant bits for n <= 60: exact in double.
  const double pos = static_cast<double>(year_count - 1) * kPositionStep + 1.0;
  PercentileWeights w;
  w.fp10 = static_cast<float>(pos);
  w.lower = static_cast<std::int32_t>(w.fp10);
  const double f = pos - w.lower;
  w.frc1 = static_cast<float>(f);
  w.frc2 = static_cast<float>(1.0 - f);
  return w;
}

float simulation_average(float sum, std::int32_t year_count) {
  return sum / static_cast<float>(year_count);
}

Exceedance compute_exceedance(const RiskTables& tables, float average) {
  Exceedance result;
  result.average = average;
  result.percentile = tables.year_count > kRowOneLimit;
  const PercentileWeights& w = result.weights;
  if (result.percentile) result.weights = percentile_weights(tables.year_count);
  for (int c = 0; c < tables.chemical_count && c < kMaxChemicals; ++c) {
    for (std::size_t k = 0; k < kExceedanceColumns.size(); ++k) {
      const int column = kExceedanceColumns[k];
      float& value = result.values[static_cast<std::size_t>(c)][k];
      if (result.percentile) {
        // Ranks i and i + 1 are rows i - 1 and i of the 0-based table.
        const float rank_i = tables.cell(c, column, w.lower - 1).value;
        const float rank_next = tables.cell(c, column, w.lower).value;
        value = weighted_pair_sum(w.frc2, rank_i, w.frc1, rank_next);
      } else {
        value = tables.cell(c, column, 0).value;
      }
    }
  }
  return result;
}

}  // namespace torva::postproc
