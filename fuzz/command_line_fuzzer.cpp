// Splits command lines with command_line_words and checks that quoting a
// word list and splitting it again gives the list back.
//
// A word can be written on a command line when it is not empty and either
// holds no double quote (then it can be quoted: "word") or holds no blank
// and does not begin with a double quote (then it can stand as it is). Every
// word that a split gives is of that kind, so:
//  - the input itself is split as a line, and that word list, quoted and
//    split again, comes back unchanged;
//  - the input is also read as a word list (words separated by LF, those that
//    cannot be written dropped), quoted with choices taken from the words'
//    bytes, and split: the list comes back unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_require.h"
#include "kit/command_line_words.h"

namespace {

using Words = std::vector<std::string>;

bool can_quote(std::string_view word) { return word.find('"') == std::string_view::npos; }
bool can_stand_bare(std::string_view word) {
  return word.find(' ') == std::string_view::npos && !word.starts_with('"');
}
bool can_write(std::string_view word) {
  return !word.empty() && (can_quote(word) || can_stand_bare(word));
}

// Joins the words into a command line. `choice` gives, per word, whether a
// word that may stand bare is quoted anyway and how many blanks go before
// it (1 to 4; before the first word 0 to 3). A quoted word is always
// followed by a blank, as the character after a closing quote is passed
// over.
std::string quote(const Words& words, const std::string& choice) {
  std::string line;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto c = choice.empty() ? 0u : static_cast<unsigned char>(choice[i % choice.size()]);
    line.append((c >> 1) % 4 + (i == 0 ? 0 : 1), ' ');
    const std::string& word = words[i];
    if (can_quote(word) && ((c & 1) != 0 || !can_stand_bare(word))) {
      line += '"' + word + "\" ";
    } else {
      line += word;
    }
  }
  if (!choice.empty()) line.append(static_cast<unsigned char>(choice[0]) >> 6, ' ');
  return line;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  const Words split = torva::kit::command_line_words(input);
  for (const std::string& word : split) FUZZ_REQUIRE(can_write(word));
  FUZZ_REQUIRE(torva::kit::command_line_words(quote(split, std::string(input))) == split);

  Words words;
  std::string choice;
  std::size_t start = 0;
  while (start <= input.size()) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view word = input.substr(start, end - start);
    if (can_write(word)) {
      words.emplace_back(word);
      choice += word.back();
    }
    start = end + 1;
  }
  FUZZ_REQUIRE(torva::kit::command_line_words(quote(words, choice)) == words);
  return 0;
}
