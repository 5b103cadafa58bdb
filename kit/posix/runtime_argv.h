// How a Windows program's C runtime splits its command line into argv; the
// POSIX kit starts programs with the words a Windows program would see.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torva::kit::posix {

// The argv words of a command line by the Windows C runtime's rules. Word 0
// (the program): a double quote switches quoting on and off and is dropped;
// a blank or tab outside quotes ends it. The other words: blanks and tabs
// outside quotes separate them; 2n backslashes before a double quote give n
// backslashes and the quote switches quoting; 2n+1 give n backslashes and a
// literal quote; inside quotes two double quotes give one literal quote;
// backslashes not before a double quote stand for themselves.
std::vector<std::string> runtime_argv(std::string_view line);

}  // namespace torva::kit::posix
