// The words of a process command line as the drivers read their arguments
// on Windows.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torva::kit {

// Splits a command line into words; word 0 is the program as it was started.
// Only the blank separates words (a tab is an ordinary character). A word
// that begins with a double quote runs from the character after it to the
// next double quote, blanks included, takes neither quote, and the character
// right after the closing quote is passed over; without a closing quote it
// runs to the end of the line. A double quote inside a word is an ordinary
// character. A word that begins with two double quotes, or a double quote
// followed by nothing but blanks to the end of the line, is no word: it is
// passed over and not counted. The whole line is split; nothing is cut.
std::vector<std::string> command_line_words(std::string_view line);

}  // namespace torva::kit
