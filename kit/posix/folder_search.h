// The POSIX stand-in for the Windows folder search by pattern.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "kit/posix/folder_index.h"

namespace torva::kit::posix {

enum class EntryKind { kFile, kFolder, kOther };

struct FolderEntry {
  std::string name;  // as stored in the folder
  EntryKind kind;    // what the name leads to, symbolic links followed
  bool hidden;       // the name begins with "."
};

struct FolderSearch {
  std::vector<FolderEntry> matches;  // in the order that the FolderRead gives
  int error = 0;                     // errno when the folder could not be read
};

// The entries of the current folder that match the name pattern
// (name_matches, letter case ignored). The pattern is taken as it is: a
// backslash or a slash in it is no folder separator (a slash matches
// nothing).
FolderSearch search_folder(std::string_view pattern, FolderRead how);

}  // namespace torva::kit::posix
