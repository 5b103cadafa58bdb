#include "batch/listing_order.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "names/name_key.h"

namespace torva::batch {
namespace {

// The order being reproduced: selection with exchange, the earliest of equal
// smallest keys chosen.
void selection_sort(std::vector<std::string>& names) {
  for (std::size_t p = 0; p + 1 < names.size(); ++p) {
    std::size_t choice = p;
    for (std::size_t k = p + 1; k < names.size(); ++k) {
      if (names::compare_name_keys(names[k], names[choice]) < 0) choice = k;
    }
    std::swap(names[p], names[choice]);
  }
}

TEST(SortListing, ExchangeMovesEqualKeysOutOfTheirOrder) {
  // "a.RUN" swaps with "b.RUN", which lands after "B.run".
  std::vector<std::string> names{"b.RUN", "B.run", "a.RUN"};
  sort_listing(names);
  EXPECT_EQ(names, (std::vector<std::string>{"a.RUN", "B.run", "b.RUN"}));
}

TEST(SortListing, EdgeSizes) {
  std::vector<std::string> none;
  sort_listing(none);
  EXPECT_TRUE(none.empty());
  std::vector<std::string> one{"x"};
  sort_listing(one);
  EXPECT_EQ(one, std::vector<std::string>{"x"});
}

// Short names over a small alphabet give many equal keys (by letter case and
// by trailing blanks), where an ordinary sort and the selection differ.
std::vector<std::string> random_names(std::mt19937& random, std::size_t count) {
  static const std::string alphabet = "aAbB _\x01\xE9";
  std::uniform_int_distribution<std::size_t> length(0, 3);
  std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
  std::vector<std::string> names(count);
  for (std::string& name : names) {
    for (std::size_t n = length(random); n > 0; --n) name += alphabet[letter(random)];
  }
  return names;
}

TEST(SortListing, MatchesSelectionOnRandomListsWithManyEqualKeys) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<std::size_t> size(0, 80);
  for (int round = 0; round < 2000; ++round) {
    std::vector<std::string> names = random_names(random, size(random));
    std::vector<std::string> expected = names;
    selection_sort(expected);
    sort_listing(names);
    ASSERT_EQ(names, expected) << "round " << round;
  }
  for (std::size_t count : {1000u, 3001u}) {  // deeper trees, sizes off a power of two
    std::vector<std::string> names = random_names(random, count);
    std::vector<std::string> expected = names;
    selection_sort(expected);
    sort_listing(names);
    ASSERT_EQ(names, expected) << count << " names";
  }
}

}  // namespace
}  // namespace torva::batch
