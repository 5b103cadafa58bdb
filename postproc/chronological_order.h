// The order in which the yearly table shows each column's values: by the
// event dates of the column itself, earliest first.
#pragma once

#include <array>
#include <cstdint>

#include "postproc/risk_tables.h"

namespace torva::postproc {

// The eight columns of the yearly table, in table order.
inline constexpr std::array<Column, 8> kTableColumns = {kDay1Water,   kDay4Water,   kDay21Water,
                                                        kDay60Water,  kDay90Water,  kYearlyWater,
                                                        kDay1Benthic, kDay21Benthic};

// Days from a year 0 in years of 365 days: Y * 365 + days before month M + D,
// with the two-digit year as read. A month below 1 counts as January, one
// above 13 as month 13 (a whole year).
std::int32_t chronological_key(const fields::DataGroup& date);

// rows[chemical][table column][j]: the 1-based row of that column whose event
// date is the (j + 1)-th earliest; equal keys in the fixed order of
// WSortInteger (postproc/sort_integer.h).
struct ChronologicalOrder {
  std::array<std::array<std::array<std::int32_t, kMaxYears>, kTableColumns.size()>, kMaxChemicals>
      rows{};
};

// Orders rows 1 to the year count of every table column of chemicals 1 to
// the chemical count. With a year count below 1 nothing is written. The year
// count must be at most kMaxYears.
void order_chronologically(const RiskTables& tables, ChronologicalOrder& order);

}  // namespace torva::postproc
