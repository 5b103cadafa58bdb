// The order in which a driver takes its scenario inputs.
#pragma once

#include <string>
#include <vector>

namespace torva::batch {

// Puts the names in the order that this selection gives: for each position p
// from the first to the last but one, the earliest entry of smallest key
// (names::compare_name_keys) among positions p to the end exchanges places
// with the entry at p. The exchanges make the order unstable: entries of
// equal keys can change their relative order, and callers depend on exactly
// this order. Takes O(n log n) key comparisons, so 30000 names sort at once.
void sort_listing(std::vector<std::string>& names);

}  // namespace torva::batch
