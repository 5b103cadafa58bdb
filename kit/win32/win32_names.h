// Names between the process's ANSI code page, in which the kit takes and
// gives them (UTF-8 in the programs, whose manifest asks for it), and the
// system's own UTF-16; and the folder search, which needs the latter.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torva::kit::win32 {

// A name of the process's code page in UTF-16, and back.
std::wstring wide_name(std::string_view name);
std::string code_page_name(std::wstring_view name);

// The length of the name in UTF-16 code units, which the system's path limit
// counts: in UTF-8 a character takes up to three bytes of them.
std::size_t system_length(std::string_view name);

struct FoundEntry {
  std::wstring name;  // the long name, without the folder
  DWORD attributes;
};

// The entries that the system's folder search finds for the pattern (a name
// pattern, with or without a folder part), in its order, the search ended
// before the call returns. False when the search could not begin, with
// GetLastError() saying why (ERROR_FILE_NOT_FOUND when nothing matches).
// The system matches the pattern against the 8.3 short name as well as the
// long name, so a caller that selects files by the pattern checks the long
// name itself.
// The search is the wide one: the ANSI one gives a name in at most 259
// bytes, fewer than a long name takes in UTF-8.
bool search_folder(std::string_view pattern, std::vector<FoundEntry>* found);

}  // namespace torva::kit::win32
