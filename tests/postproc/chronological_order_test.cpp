#include "postproc/chronological_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace torva::postproc {
namespace {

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

}  // namespace
}  // namespace torva::postproc
