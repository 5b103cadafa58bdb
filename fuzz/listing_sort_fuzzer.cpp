// Sorts names taken from the input with sort_listing and checks the result
// against a plain selection sort with exchange over sort keys built here.
// Input: one byte, then the names separated by LF. When the first byte is
// odd, every name byte is mapped onto a small alphabet ("aAbB _", a control
// byte, a byte above 127), so that equal keys are frequent.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/listing_order.h"
#include "fuzz/fuzz_require.h"

namespace {

// A plain selection sort costs n^2 comparisons; more names add nothing that
// the fast sort does not meet at 1024 already.
constexpr std::size_t kMostNames = 1024;

// The sort key: a to z read as A to Z, padded with blanks to `length`; keys
// compared as std::string compare unsigned bytes.
std::string sort_key(std::string_view name, std::size_t length) {
  std::string key(length, ' ');
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    key[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return key;
}

// For each position from the first to the last but one, the earliest entry
// of smallest key from there on exchanges places with it. The keys are
// replaced by their ranks among the distinct keys first, which keeps the
// n^2 comparisons cheap.
std::vector<std::string> selection_sorted(std::vector<std::string> names) {
  std::size_t length = 0;
  for (const std::string& name : names) length = std::max(length, name.size());
  std::vector<std::string> distinct;
  for (const std::string& name : names) distinct.push_back(sort_key(name, length));
  std::vector<std::string> keys = distinct;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  std::vector<std::size_t> ranks;
  for (const std::string& key : keys) {
    ranks.push_back(static_cast<std::size_t>(
        std::lower_bound(distinct.begin(), distinct.end(), key) - distinct.begin()));
  }

  for (std::size_t p = 0; p + 1 < names.size(); ++p) {
    std::size_t choice = p;
    for (std::size_t k = p + 1; k < names.size(); ++k) {
      if (ranks[k] < ranks[choice]) choice = k;
    }
    std::swap(names[p], names[choice]);
    std::swap(ranks[p], ranks[choice]);
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool small_alphabet = (data[0] & 1) != 0;
  static constexpr char kAlphabet[] = {'a', 'A', 'b', 'B', ' ', '_', '\x01', '\xE9'};
  std::vector<std::string> names(1);
  for (std::size_t i = 1; i < size && names.size() <= kMostNames; ++i) {
    const auto c = static_cast<char>(data[i]);
    if (c == '\n') {
      names.emplace_back();
    } else {
      names.back() += small_alphabet ? kAlphabet[data[i] % sizeof kAlphabet] : c;
    }
  }
  if (names.size() > kMostNames) names.pop_back();

  const std::vector<std::string> expected = selection_sorted(names);
  torva::batch::sort_listing(names);
  FUZZ_REQUIRE(names == expected);
  return 0;
}
