/*
 * Compares and matches file names ignoring letter case for a-z only. Each function compares bytes
 * through upper, so every other byte, including each byte of a multi-byte character, must match
 * exactly.
 */
#include "kit/name_pattern.h"

#include <cstddef>

namespace torva::kit {
namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Wildcard match with backtracking to the last star: linear in practice and
// never worse than pattern length times name length.
bool wildcard_match(std::string_view pattern, std::string_view name) {
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t star_name = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_name = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      // On a mismatch after a star, the star takes one more name character and matching resumes
      // just past it. For example, with "*b" against "ab", the star first takes nothing, 'b' fails
      // on 'a', then the star takes "a" and 'b' matches.
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::string folded_name(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = upper(c);
  return folded;
}

bool same_name_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

bool name_matches(std::string_view pattern, std::string_view name) {
  if (wildcard_match(pattern, name)) return true;
  // A fallback for names without a dot. "C1*.*" fails on "C1X" directly, but "C1*" matches it.
  return pattern.ends_with(".*") && name.find('.') == std::string_view::npos &&
         wildcard_match(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace torva::kit
