#include "postproc/chronological_order.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

#include "postproc/sort_integer.h"

namespace torva::postproc {
namespace {

using fields::DataGroup;

TEST(ChronologicalKey, DaysOfA365DayYear) {
  struct Case {
    DataGroup date;
    std::int32_t key;
  };
  const Case cases[] = {
      {{0, 85, 7, 14}, 31220},  {{0, 72, 1, 3}, 26283},  {{0, 90, 12, 31}, 33215},
      {{0, 99, 12, 31}, 36500}, {{0, 0, 1, 1}, 1},        // a century wraps to year 0
      {{0, 80, 2, 29}, 29260},  {{0, 80, 3, 1}, 29260},   // no leap day of its own
      {{0, 80, 13, 5}, 29570},  {{0, 81, 1, 5}, 29570},   // month 13 is the next January
      {{0, 80, 0, 5}, 29205},   {{0, 80, -3, 5}, 29205},  // below 1: January
      {{0, 80, 14, 5}, 29570},  {{0, 80, 99, 5}, 29570},  // above 13: month 13
      {{0, 0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chronological_key(c.date), c.key)
        << c.date.year << '/' << c.date.month << '/' << c.date.day;
  }
}

std::vector<std::int32_t> column_order(const ChronologicalOrder& o, int chemical, int column,
                                       int n) {
  const auto& rows = o.rows[static_cast<std::size_t>(chemical)][static_cast<std::size_t>(column)];
  return {rows.begin(), rows.begin() + n};
}

TEST(OrderChronologically, EachColumnByItsOwnDates) {
  RiskTables t;
  t.chemical_count = 2;
  t.year_count = 3;
  const DataGroup dates[] = {{0, 85, 7, 14}, {0, 72, 1, 3}, {0, 90, 12, 31}};
  for (int r = 0; r < 3; ++r) {
    t.cell(1, kDay1Water, r) = dates[r];
    t.cell(1, kDay21Benthic, r) = dates[2 - r];
    t.cell(1, kPeakWater, r) = dates[r];  // not a table column
  }
  ChronologicalOrder o;
  order_chronologically(t, o);
  EXPECT_EQ(column_order(o, 1, 0, 3), (std::vector<std::int32_t>{2, 1, 3}));
  EXPECT_EQ(column_order(o, 1, 7, 3), (std::vector<std::int32_t>{2, 3, 1}));
  // All-zero dates: equal keys in the sort's fixed order.
  EXPECT_EQ(column_order(o, 0, 3, 3), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(column_order(o, 2, 0, 3), (std::vector<std::int32_t>{0, 0, 0}));  // beyond the count

  t.year_count = 0;
  ChronologicalOrder untouched;
  order_chronologically(t, untouched);
  EXPECT_EQ(column_order(untouched, 0, 0, 3), (std::vector<std::int32_t>{0, 0, 0}));
}

// Columns whose keys all differ are ordered without the kit's sort; the
// order must be the one the kit's sort gives, and so must that of columns
// with equal keys.
TEST(OrderChronologically, SameOrderAsTheKitSort) {
  std::mt19937 random(20240614);
  for (int table = 0; table < 2000; ++table) {
    RiskTables t;
    t.chemical_count = 3;
    t.year_count = 1 + static_cast<std::int32_t>(random() % kMaxYears);
    const int years = table % 3 == 0 ? 4 : 100;  // few years: equal dates
    for (int c = 0; c < kMaxChemicals; ++c) {
      for (const Column column : kTableColumns) {
        for (int r = 0; r < t.year_count; ++r) {
          DataGroup& g = t.cell(c, column, r);
          g.year = static_cast<std::int32_t>(random() % years) - (table % 7 == 0 ? 50 : 0);
          g.month = 1 + static_cast<std::int32_t>(random() % 12);
          g.day = 1 + static_cast<std::int32_t>(random() % 28);
        }
      }
    }
    ChronologicalOrder o;
    order_chronologically(t, o);
    for (int c = 0; c < kMaxChemicals; ++c) {
      for (std::size_t k = 0; k < kTableColumns.size(); ++k) {
        std::array<std::int32_t, kMaxYears> keys{};
        std::array<std::int32_t, kMaxYears> rows{};
        for (int r = 0; r < t.year_count; ++r)
          keys[r] = chronological_key(t.cell(c, kTableColumns[k], r));
        WSortInteger(keys, 1, t.year_count, rows);
        ASSERT_EQ(column_order(o, c, static_cast<int>(k), t.year_count),
                  std::vector<std::int32_t>(rows.begin(), rows.begin() + t.year_count))
            << "table " << table << ", chemical " << c << ", column " << k;
      }
    }
  }
}

}  // namespace
}  // namespace torva::postproc
