/*
 * Splits a command line into words by scanning it left to right: runs of blanks are skipped, an
 * unquoted word runs to the next blank, and a quoted word runs to the next double quote, with the
 * character after that quote dropped.
 */
#include "kit/command_line_words.h"

#include <algorithm>

namespace torva::kit {

std::vector<std::string> command_line_words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (true) {
    pos = line.find_first_not_of(' ', pos);
    if (pos == std::string_view::npos) break;
    if (line[pos] != '"') {
      const std::size_t end = std::min(line.find(' ', pos), line.size());
      words.emplace_back(line.substr(pos, end - pos));
      pos = end;
      continue;
    }
    const std::string_view rest = line.substr(pos + 1);
    if (rest.starts_with('"')) {  // "" opens no word: skip to the next blank
      pos = std::min(line.find(' ', pos), line.size());
      continue;
    }
    if (rest.find_first_not_of(' ') == std::string_view::npos) break;
    const std::size_t close = rest.find('"');
    if (close == std::string_view::npos) {
      words.emplace_back(rest);
      break;
    }
    words.emplace_back(rest.substr(0, close));
    // Example: for "a b"c the opening quote is at 0 and close is 3, so pos moves to 6, past the c.
    pos += 1 + close + 2;  // the closing quote and the character after it
  }
  return words;
}

}  // namespace torva::kit
