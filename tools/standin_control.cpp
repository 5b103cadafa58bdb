/*
 * Turns the control file text into one program's Control. parse_control cuts the text into lines
 * and split_words cuts each line into words. apply then stores the setting of each line whose
 * first word equals the program name, ignoring letter case, into one Control that starts from its
 * defaults. Lines are applied in file order, so a later setting overwrites an earlier one.
 * read_control only supplies the file's bytes; a file that cannot be opened reads as empty text,
 * which gives the defaults.
 */
#include "tools/standin_control.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tools/ascii_letter_case.h"

namespace torva::tools {

namespace {

// Words are runs of anything but blank, tab and CR, so "VELMO  fail\t3" gives "VELMO", "fail" and
// "3", and a line of only those characters gives no words.
std::vector<std::string_view> split_words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t pos = 0;
  while (true) {
    pos = line.find_first_not_of(" \t\r", pos);
    if (pos == std::string_view::npos) break;
    std::size_t end = line.find_first_of(" \t\r", pos);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// The whole word as a whole number within [low, high].
bool read_number(std::string_view word, int low, int high, int& value) {
  int parsed = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), parsed);
  // The end check rejects trailing text such as "3x", and from_chars rejects a leading plus,
  // blanks and numbers that overflow int.
  if (error != std::errc() || end != word.data() + word.size()) return false;
  if (parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

// Applies one setting line; false when the line cannot be used.
bool apply(const std::vector<std::string_view>& words, Control& control) {
  // The caller only passes lines with at least two words; with exactly two, value is empty and any
  // numeric setting fails in read_number.
  const std::string_view setting = words[1];
  const std::string_view value = words.size() > 2 ? words[2] : std::string_view();
  if (words.size() > 3) return false;
  // The flag is set before the word count is checked, so "VELMO never x" still sets never but is
  // also reported as not understood.
  if (setting == "never") {
    control.never = true;
    return words.size() == 2;
  }
  if (setting == "sidefiles") {
    control.side_files = true;
    return words.size() == 2;
  }
  if (setting == "fail") return read_number(value, 0, 1000000, control.fail_first);
  if (setting == "chemicals") return read_number(value, 1, 3, control.chemicals);
  if (setting == "years") return read_number(value, 1, 60, control.years);
  if (setting == "sleep") return read_number(value, 0, 600000, control.sleep_ms);
  if (setting == "case") {
    if (value == "lower")
      control.name_case = NameCase::kLower;
    else if (value == "upper")
      control.name_case = NameCase::kUpper;
    else if (value == "mixed")
      control.name_case = NameCase::kMixed;
    else
      return false;
    return true;
  }
  return false;
}

}  // namespace

Control parse_control(std::string_view name, std::string_view text, std::ostream& warnings) {
  Control control;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(begin, end - begin);
    // Moving past the newline ends the loop for a last line without LF, since begin then exceeds
    // the size.
    begin = end + 1;
    // split_words already skips CR; dropping it here keeps it out of the warning text.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> words = split_words(line);
    if (words.empty() || words[0].front() == '#' || !same_ignoring_case(words[0], name)) continue;
    if (words.size() < 2 || !apply(words, control)) {
      warnings << name << ": " << kControlFile << ": setting not understood, ignored: " << line
               << '\n';
    }
  }
  return control;
}

Control read_control(std::string_view name, std::ostream& warnings) {
  std::ifstream in(std::string(kControlFile), std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return parse_control(name, text, warnings);
}

}  // namespace torva::tools
