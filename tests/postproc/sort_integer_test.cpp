/*
 * Tests WSortInteger(keys, first, last, tags). It sorts keys[first..last] (1-based, inclusive) in
 * ascending order and writes each sorted key's original 1-based position into the matching entry
 * of tags. The tests pin the order it gives equal keys, check sorting and tagging on random keys,
 * and check that only the given range is touched.
 */
#include "postproc/sort_integer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace torva::postproc {
namespace {

std::vector<std::int32_t> order_of(std::vector<std::int32_t> keys) {
  // Starting at -1 makes any tag the sort failed to write show up in the result.
  std::vector<std::int32_t> tags(keys.size(), -1);
  WSortInteger(keys, 1, static_cast<std::int32_t>(keys.size()), tags);
  return tags;
}

// The steps follow the direction of from and to, so ascending(3, 1) yields {3, 2, 1}.
std::vector<std::int32_t> ascending(int from, int to) {
  std::vector<std::int32_t> v;
  for (int p = from; from <= to ? p <= to : p >= to; p += from <= to ? 1 : -1) v.push_back(p);
  return v;
}

std::vector<std::int32_t> concat(std::vector<std::int32_t> a, const std::vector<std::int32_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Equal keys come out in the order the procedure's exchanges leave them;
// callers print tables in this order, so it is part of the contract.
TEST(WSortInteger, EqualKeysFollowTheFixedProcedure) {
  // Up to 6 equal keys keep their order; 7 to 12 come out reversed.
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(order_of(std::vector<std::int32_t>(n, 5)), ascending(1, n)) << n;
  }
  for (int n = 7; n <= 12; ++n) {
    EXPECT_EQ(order_of(std::vector<std::int32_t>(n, 5)), ascending(n, 1)) << n;
  }
  EXPECT_EQ(order_of(std::vector<std::int32_t>(13, 5)), concat(ascending(7, 13), ascending(6, 1)));
  // The two 3s come from positions 2 and 4, and the three 7s come out from positions 3, 1 and 5.
  EXPECT_EQ(order_of({7, 3, 7, 3, 7}), (std::vector<std::int32_t>{2, 4, 3, 1, 5}));
  EXPECT_EQ(order_of({31220, 26283, 33215}), (std::vector<std::int32_t>{2, 1, 3}));
}

TEST(WSortInteger, SortsAndTagsAnyKeys) {
  // A fixed seed makes every run see the same 500 key sets.
  std::mt19937 rng(12345);
  for (int round = 0; round < 500; ++round) {
    const int n = 1 + static_cast<int>(rng() % 80);
    std::vector<std::int32_t> keys(static_cast<std::size_t>(n));
    // Only nine values, -4 to 4, so most rounds hold many equal keys.
    for (auto& k : keys) k = static_cast<std::int32_t>(rng() % 9) - 4;  // many equal keys
    const std::vector<std::int32_t> original = keys;
    std::vector<std::int32_t> tags(keys.size());
    WSortInteger(keys, 1, n, tags);
    ASSERT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    std::vector<bool> seen(keys.size());
    for (int j = 0; j < n; ++j) {
      // Each tag must name a distinct original position that holds the same key, which makes tags
      // a permutation.
      const std::size_t row = static_cast<std::size_t>(tags[static_cast<std::size_t>(j)] - 1);
      ASSERT_LT(row, keys.size());
      ASSERT_FALSE(seen[row]);
      seen[row] = true;
      ASSERT_EQ(original[row], keys[static_cast<std::size_t>(j)]);
    }
  }
}

TEST(WSortInteger, TouchesOnlyItsRange) {
  std::vector<std::int32_t> keys{9, 8, 7, 6};
  std::vector<std::int32_t> tags{0, 0, 0, 0};
  // Only positions 2 and 3 are sorted; the tags hold absolute positions 3 and 2, not positions
  // within the range.
  WSortInteger(keys, 2, 3, tags);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{9, 7, 8, 6}));
  EXPECT_EQ(tags, (std::vector<std::int32_t>{0, 3, 2, 0}));
  // first > last is an empty range.
  WSortInteger(keys, 3, 2, tags);  // empty range: nothing written
  EXPECT_EQ(tags, (std::vector<std::int32_t>{0, 3, 2, 0}));
}

}  // namespace
}  // namespace torva::postproc
