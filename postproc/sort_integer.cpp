/*
 * Sorts a 1-based range of integer keys into ascending order in place, and moves a tag array in
 * step with the keys. WSortInteger first sets each tag to its own position. It then hands both
 * spans to TaggedSort, whose recursive Hoare quicksort switches to exchange sort for ranges of six
 * positions or fewer.
 */
#include "postproc/sort_integer.h"

#include <utility>

namespace torva::postproc {

namespace {

// The range lo..hi of 1-based positions over the key and tag arrays.
class TaggedSort {
 public:
  TaggedSort(std::span<std::int32_t> keys, std::span<std::int32_t> tags)
      : keys_(keys), tags_(tags) {}

  void sort(std::int32_t lo, std::int32_t hi) {
    if (hi - lo < 6) {
      for (std::int32_t i = lo; i < hi; ++i) {
        for (std::int32_t j = i + 1; j <= hi; ++j) {
          if (key(i) > key(j)) exchange(i, j);
        }
      }
      return;
    }
    const std::int32_t pivot = key(lo);
    std::int32_t i = lo - 1;
    std::int32_t j = hi + 1;
    for (;;) {
      // Neither scan needs a bound check. The pivot sits at lo, so the first upward scan stops
      // there, and each exchanged key stops later scans.
      do ++i;
      while (key(i) < pivot);
      do --j;
      while (key(j) > pivot);
      if (i >= j) break;
      exchange(i, j);
    }
    // When both scans meet on a key equal to the pivot, that position stays only in the left part.
    if (i == j) ++i;
    if (lo < j) sort(lo, j);
    if (i < hi) sort(i, hi);
  }

 private:
  // Position p maps to element p - 1, so p must be in 1..size.
  std::int32_t& key(std::int32_t p) { return keys_[static_cast<std::size_t>(p - 1)]; }
  std::int32_t& tag(std::int32_t p) { return tags_[static_cast<std::size_t>(p - 1)]; }
  void exchange(std::int32_t a, std::int32_t b) {
    std::swap(key(a), key(b));
    std::swap(tag(a), tag(b));
  }

  std::span<std::int32_t> keys_;
  std::span<std::int32_t> tags_;
};

}  // namespace

void WSortInteger(std::span<std::int32_t> keys, std::int32_t first, std::int32_t last,
                  std::span<std::int32_t> tags) {
  if (last < first) return;
  for (std::int32_t p = first; p <= last; ++p) tags[static_cast<std::size_t>(p - 1)] = p;
  TaggedSort(keys, tags).sort(first, last);
}

}  // namespace torva::postproc
