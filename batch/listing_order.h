// The order in which a driver takes its scenario inputs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torva::batch {

// Compares two listed names by their sort keys: the whole name, a shorter
// name compared as if padded with blanks, the letters a to z read as A to Z
// and no other character changed, bytes compared as unsigned values.
// Returns a negative value, 0 or a positive value. Names that differ only in
// letter case or in trailing blanks have equal keys.
int compare_listing_keys(std::string_view a, std::string_view b);

// Puts the names in the order that this selection gives: for each position p
// from the first to the last but one, the earliest entry of smallest key
// among positions p to the end exchanges places with the entry at p. The
// exchanges make the order unstable: entries of equal keys can change their
// relative order, and callers depend on exactly this order. Takes
// O(n log n) key comparisons, so 30000 names sort at once.
void sort_listing(std::vector<std::string>& names);

}  // namespace torva::batch
