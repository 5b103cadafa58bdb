// Ascending integer sort that carries a tag array along, with a fixed order
// of equal keys (callers rely on that order).
#pragma once

#include <cstdint>
#include <span>

namespace torva::postproc {

// Positions are 1-based: position p is element p - 1 of each span. Sets the
// tag at every position from first to last to the position itself, then
// sorts the keys of that range into ascending order in place and applies
// every exchange of two keys to the tags at the same two positions, so that
// afterwards tag j names the original position of the j-th key. Writes
// nothing when last < first.
//
// Equal keys end in the order of this procedure, which is therefore fixed:
// a range of at most six positions is sorted by exchanging key(i) and
// key(j) for i < j whenever key(i) > key(j) (i, then j ascending); a longer
// range is partitioned around its first key with two scans that both stop at
// keys equal to it (Hoare's scheme), then both parts are sorted the same way.
//
// Keeps the window kit's mixed-case name, the one callers know, rather
// than the project's snake_case.
void WSortInteger(std::span<std::int32_t> keys, std::int32_t first, std::int32_t last,
                  std::span<std::int32_t> tags);

}  // namespace torva::postproc
