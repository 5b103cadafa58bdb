#include "postproc/chronological_order.h"

#include <algorithm>

#include "postproc/sort_integer.h"

namespace torva::postproc {

namespace {

// nnn: the days before month m (1 to 12) of a 365-day year; m = 13 is the
// whole year.
constexpr std::array<std::int32_t, 13> kDaysBefore = {0,   31,  59,  90,  120, 151, 181,
                                                      212, 243, 273, 304, 334, 365};

// Rows 1 to n by ascending key when no two keys are equal; false (with
// `rows` partly written) when some are. Distinct keys have one ascending
// order, the one WSortInteger gives too, so only equal keys need its fixed
// procedure. Each key's place is the count of keys below it, found without
// a branch on the keys; the places of distinct keys are all different, and
// equal keys share one, which tells them apart.
bool order_distinct_keys(const std::array<std::int32_t, kMaxYears>& keys, std::int32_t n,
                         std::array<std::int32_t, kMaxYears>& rows) {
  const auto count = static_cast<std::size_t>(n);
  std::fill_n(rows.begin(), count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const std::int32_t key = keys[i];
    std::int32_t below = 0;
    for (std::size_t j = 0; j < count; ++j) below += keys[j] < key ? 1 : 0;
    std::int32_t& row = rows[static_cast<std::size_t>(below)];
    if (row != 0) return false;
    row = static_cast<std::int32_t>(i) + 1;
  }
  return true;
}

}  // namespace

std::int32_t chronological_key(const fields::DataGroup& date) {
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
      auto& rows = order.rows[static_cast<std::size_t>(c)][t];
      if (!order_distinct_keys(keys, n, rows)) WSortInteger(keys, 1, n, rows);
    }
  }
}

}  // namespace torva::postproc
