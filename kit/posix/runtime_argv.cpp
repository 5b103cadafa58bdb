/*
 * Splits a command line into argv words by the Windows C runtime's rules. Word 0 is read by a
 * simpler rule in which quotes only toggle quoting. Then each further word is built by counting
 * runs of backslashes and deciding, at each double quote, whether it toggles quoting or is copied.
 */
#include "kit/posix/runtime_argv.h"

namespace torva::kit::posix {
namespace {

bool is_separator(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> runtime_argv(std::string_view line) {
  std::vector<std::string> words;
  std::size_t p = 0;
  // Past the end, at yields '\0', so lookahead such as at(p + 1) never reads outside line.
  const auto at = [&](std::size_t i) { return i < line.size() ? line[i] : '\0'; };

  // An empty line gives no words at all, not one empty program word.
  if (line.empty()) return words;
  std::string program;
  bool quoted = false;
  for (; p < line.size() && (quoted || !is_separator(line[p])); ++p) {
    if (line[p] == '"') {
      quoted = !quoted;
    } else {
      program += line[p];
    }
  }
  words.push_back(std::move(program));

  quoted = false;
  while (true) {
    while (p < line.size() && is_separator(line[p])) ++p;
    if (p >= line.size()) break;
    std::string word;
    while (true) {
      std::size_t slashes = 0;
      while (at(p) == '\\') {
        ++p;
        ++slashes;
      }
      bool copy = true;
      if (at(p) == '"') {
        // Example: \\" has 2 backslashes, an even count, so it gives one backslash and the quote
        // toggles quoting. \\\" has 3, so it gives one backslash and a literal quote.
        if (slashes % 2 == 0) {
          if (quoted && at(p + 1) == '"') {
            ++p;  // "" inside quotes: one literal quote
          } else {
            copy = false;
            quoted = !quoted;
          }
        }
        slashes /= 2;
      }
      word.append(slashes, '\\');
      // The backslashes are appended before this check, so backslashes at the end of the line are
      // kept.
      if (p >= line.size() || (!quoted && is_separator(line[p]))) break;
      if (copy) word += line[p];
      ++p;
    }
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace torva::kit::posix
