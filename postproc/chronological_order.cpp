#include "postproc/chronological_order.h"

#include "kit/sort_integer.h"

namespace torva::postproc {

namespace {

// nnn: the days before month m (1 to 12) of a 365-day year; m = 13 is the
// whole year.
constexpr std::array<std::int32_t, 13> kDaysBefore = {0,   31,  59,  90,  120, 151, 181,
                                                      212, 243, 273, 304, 334, 365};

}  // namespace

std::int32_t chronological_key(const DataGroup& date) {
  std::int32_t month = date.month;
  if (month < 1) month = 1;
  if (month > 13) month = 13;
  return date.year * 365 + kDaysBefore[static_cast<std::size_t>(month - 1)] + date.day;
}

void order_chronologically(const RiskTables& tables, ChronologicalOrder& order) {
  const std::int32_t n = tables.year_count;
  if (n < 1) return;
  for (int c = 0; c < tables.chemical_count && c < kMaxChemicals; ++c) {
    for (std::size_t t = 0; t < kTableColumns.size(); ++t) {
      std::array<std::int32_t, kMaxYears> keys{};
      for (int r = 0; r < n; ++r) {
        keys[static_cast<std::size_t>(r)] = chronological_key(tables.cell(c, kTableColumns[t], r));
      }
      kit::WSortInteger(keys, 1, n, order.rows[static_cast<std::size_t>(c)][t]);
    }
  }
}

}  // namespace torva::postproc
