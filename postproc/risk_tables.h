// What the reader takes from one risk report: the chemical count, the year
// count, the simulation-average sum and the per-file tables of ranked yearly
// columns, each value with its event date.
#pragma once

#include <array>
#include <cstdint>

#include "fields/record_reader.h"

namespace torva::postproc {

inline constexpr int kMaxChemicals = 3;
inline constexpr int kColumns = 14;  // ranked yearly columns per chemical
inline constexpr int kMaxYears = 60;

// The columns of one chemical, in the order of their groups in a data row.
enum Column : int {
  kPeakWater,
  kPeakBenthic,
  kDay1Water,
  kDay1Benthic,
  kDay4Water,
  kDay4Benthic,
  kDay21Water,
  kDay21Benthic,
  kDay60Water,
  kDay60Benthic,
  kDay90Water,
  kDay90Benthic,
  kYearlyWater,
  kYearlyBenthic,
};

struct RiskTables {
  std::int32_t chemical_count = 1;
  std::int32_t year_count = 0;
  float average_sum = 0.0f;
  // cells[chemical][column][row], all 0-based; row 0 holds the largest value.
  std::array<std::array<std::array<fields::DataGroup, kMaxYears>, kColumns>, kMaxChemicals> cells{};

  const fields::DataGroup& cell(int chemical, int column, int row) const {
    return cells[static_cast<std::size_t>(chemical)][static_cast<std::size_t>(column)]
                [static_cast<std::size_t>(row)];
  }
  fields::DataGroup& cell(int chemical, int column, int row) {
    return cells[static_cast<std::size_t>(chemical)][static_cast<std::size_t>(column)]
                [static_cast<std::size_t>(row)];
  }
};

}  // namespace torva::postproc
