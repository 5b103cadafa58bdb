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
  std::string folder;                // prefix to put before an entry's name: "" or ending in "/"
  std::vector<FolderEntry> matches;  // in the order that the FolderRead gives
  int error = 0;                     // errno when the folder could not be read
};

// The entries that match the last part of the pattern (name_matches) in the
// folder that its other parts name, the current folder when there are none.
// The pattern is a kit name: Windows form accepted, letter case ignored.
FolderSearch search_folder(std::string_view pattern, FolderRead how);

}  // namespace torva::kit::posix
