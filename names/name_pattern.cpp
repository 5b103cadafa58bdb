/*
 * Matches wildcard patterns against names with one greedy matcher that backtracks to the last
 * star. It runs over raw bytes when both texts are ASCII and over decoded, folded units otherwise.
 * name_matches adds the rule that a trailing ".*" also accepts a dotless name, and matches_any
 * applies it to blank-padded patterns.
 */
#include "names/name_pattern.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "names/trailing_blanks.h"

namespace torva::names {
namespace {

constexpr char32_t kAnyRun = '*';
constexpr char32_t kAnyOne = '?';

// Wildcard match with backtracking to the last star, over sequences of
// units that `same` compares: linear in practice and never worse than
// pattern length times name length.
template <class Sequence, class Same>
bool wildcard_match(const Sequence& pattern, const Sequence& name, Same same) {
  std::size_t p = 0;
  std::size_t n = 0;
  // The largest size_t marks that no star has been seen.
  std::size_t star = static_cast<std::size_t>(-1);
  std::size_t star_name = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == kAnyRun) {
      star = p++;
      star_name = n;
    } else if (p < pattern.size() && (pattern[p] == kAnyOne || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (star != static_cast<std::size_t>(-1)) {
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == kAnyRun) ++p;
  return p == pattern.size();
}

std::vector<char32_t> folded_units(std::string_view text) {
  std::vector<char32_t> units;
  units.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const NameUnit unit = unit_at(text, at);
    units.push_back(unit.folded);
    at += unit.length;
  }
  return units;
}

// ASCII alone, the common case, is matched byte by byte without decoding.
bool match(std::string_view pattern, std::string_view name) {
  if (is_ascii(pattern) && is_ascii(name)) {
    return wildcard_match(pattern, name,
                          [](char a, char b) { return ascii_upper(a) == ascii_upper(b); });
  }
  // '*' and '?' fold to themselves, so the kAnyRun and kAnyOne checks still hold on folded units.
  return wildcard_match(folded_units(pattern), folded_units(name),
                        [](char32_t a, char32_t b) { return a == b; });
}

}  // namespace

bool name_matches(std::string_view pattern, std::string_view name) {
  if (match(pattern, name)) return true;
  // For example, "C1*.*" fails on "C1X", and the retry with "C1*" matches it; names with a dot get
  // no retry.
  return pattern.ends_with(".*") && name.find('.') == std::string_view::npos &&
         match(pattern.substr(0, pattern.size() - 2), name);
}

bool matches_any(std::span<const std::string_view> patterns, std::string_view name) {
  return std::any_of(patterns.begin(), patterns.end(), [name](std::string_view pattern) {
    pattern = without_trailing_blanks(pattern);
    // A pattern of blanks alone is empty once trimmed and matches nothing.
    return !pattern.empty() && name_matches(pattern, name);
  });
}

}  // namespace torva::names
