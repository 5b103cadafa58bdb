// The sort key of a file name in the programs' listings. It folds a-z alone:
// the listings' order is that of names compared in upper case by the 26
// letters, also where other characters differ only in letter case, which
// the sameness of names (names/letter_case.h) ignores.
#pragma once

#include <string_view>

namespace torva::names {

// Compares two file names by their sort keys: the whole name, a shorter name
// compared as if padded with blanks, the letters a to z read as A to Z and no
// other character changed, bytes compared as unsigned values. Returns a
// negative value, 0 or a positive value. Names that differ only in letter
// case or in trailing blanks have equal keys.
int compare_name_keys(std::string_view a, std::string_view b);

}  // namespace torva::names
