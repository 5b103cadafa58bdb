#include "batch/listing_order.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <utility>

#include "names/name_key.h"

namespace torva::batch {
namespace {

// The rank of each name's key among the distinct keys: equal keys get equal
// ranks, a smaller key a smaller rank.
std::vector<std::uint32_t> key_ranks(const std::vector<std::string>& names) {
  std::vector<std::uint32_t> by_key(names.size());
  std::iota(by_key.begin(), by_key.end(), 0u);
  std::sort(by_key.begin(), by_key.end(), [&](std::uint32_t x, std::uint32_t y) {
    return names::compare_name_keys(names[x], names[y]) < 0;
  });
  std::vector<std::uint32_t> rank(names.size());
  std::uint32_t current = 0;
  for (std::size_t k = 0; k < by_key.size(); ++k) {
    if (k > 0 && names::compare_name_keys(names[by_key[k - 1]], names[by_key[k]]) != 0) ++current;
    rank[by_key[k]] = current;
  }
  return rank;
}

// A tournament tree over the positions of the list: each inner node holds
// the position of the smallest rank below it, the earlier position winning
// a tie, so the root is the choice that a forward scan for a strictly
// smaller key makes. A position already settled holds a rank above all.
class MinimumTree {
 public:
  explicit MinimumTree(std::vector<std::uint32_t> ranks) : rank_(std::move(ranks)) {
    leaves_ = 1;
    while (leaves_ < rank_.size()) leaves_ *= 2;
    rank_.resize(leaves_, kSettled);
    node_.resize(2 * leaves_);
    for (std::size_t i = 0; i < leaves_; ++i) node_[leaves_ + i] = i;
    for (std::size_t n = leaves_ - 1; n >= 1; --n)
      node_[n] = winner(node_[2 * n], node_[2 * n + 1]);
  }

  std::size_t minimum() const { return node_[1]; }
  std::uint32_t rank(std::size_t position) const { return rank_[position]; }

  void set(std::size_t position, std::uint32_t rank) {
    rank_[position] = rank;
    for (std::size_t n = (leaves_ + position) / 2; n >= 1; n /= 2) {
      node_[n] = winner(node_[2 * n], node_[2 * n + 1]);
    }
  }

  void settle(std::size_t position) { set(position, kSettled); }

 private:
  static constexpr std::uint32_t kSettled = UINT32_MAX;

  // Left children hold the earlier positions.
  std::size_t winner(std::size_t left, std::size_t right) const {
    return rank_[right] < rank_[left] ? right : left;
  }

  std::vector<std::uint32_t> rank_;
  std::vector<std::size_t> node_;
  std::size_t leaves_;
};

}  // namespace

void sort_listing(std::vector<std::string>& names) {
  if (names.size() < 2) return;
  MinimumTree tree(key_ranks(names));
  for (std::size_t p = 0; p + 1 < names.size(); ++p) {
    const std::size_t choice = tree.minimum();
    if (choice != p) {
      std::swap(names[p], names[choice]);
      tree.set(choice, tree.rank(p));
    }
    tree.settle(p);
  }
}

}  // namespace torva::batch
