// The argument rules of the drivers' command line on Windows.
#include "kit/command_line_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torva::kit {
namespace {

using Words = std::vector<std::string>;

struct Case {
  const char* line;
  Words words;
};

TEST(CommandLineWords, SplitsByTheDriverRules) {
  const Case cases[] = {
      {"", {}},
      {"sedarun", {"sedarun"}},
      {"sedarun  C:\\runs\\b1   1  ", {"sedarun", "C:\\runs\\b1", "1"}},
      // Quotes keep blanks, trailing ones too, and are dropped.
      {"sedarun \"C:\\my runs\\b1\" 1", {"sedarun", "C:\\my runs\\b1", "1"}},
      {"sedarun \"C:\\b1  \" 1", {"sedarun", "C:\\b1  ", "1"}},
      {"\"C:\\Program Files\\sedarun.exe\" x", {"C:\\Program Files\\sedarun.exe", "x"}},
      // Empty quotes are no word: the next word moves up.
      {"sedarun \"\" C:\\b1 1", {"sedarun", "C:\\b1", "1"}},
      {"sedarun \"\"junk C:\\b1", {"sedarun", "C:\\b1"}},
      // A lone quote before the end of the line is no word either.
      {"sedarun C:\\b1 \"   ", {"sedarun", "C:\\b1"}},
      // Without a closing quote the word runs to the end.
      {"sedarun \"C:\\my runs 1", {"sedarun", "C:\\my runs 1"}},
      // The character after a closing quote is passed over, whatever it is.
      {"sedarun \"ab\"cd e", {"sedarun", "ab", "d", "e"}},
      {"sedarun \"ab\"", {"sedarun", "ab"}},
      // A quote inside a word and a tab are ordinary characters.
      {"sedarun a\"b c", {"sedarun", "a\"b", "c"}},
      {"sedarun a\tb", {"sedarun", "a\tb"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(command_line_words(c.line), c.words) << "line: [" << c.line << "]";
  }
}

TEST(CommandLineWords, LongLineIsNotCut) {
  const std::string folder(3000, 'r');
  EXPECT_EQ(command_line_words("sedarun " + folder + " 1"), (Words{"sedarun", folder, "1"}));
}

}  // namespace
}  // namespace torva::kit
