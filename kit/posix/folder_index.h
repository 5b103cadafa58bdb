// Looking names up in a folder without regard to letter case, which POSIX
// file systems cannot do: the folder's entries must be read. Reading a large
// folder for every lookup costs time in proportion to its size, so the kit
// keeps, per folder it looks in, an index of the entries by their upper-case
// names, and keeps it fresh with Linux's inotify instead of reading again.
//
// An answer from an index is never stale: the system queues the notice of a
// change inside the call that makes it, and every lookup takes in all queued
// notices first. So a change made before a lookup began (by this process, by
// a program it started and waited for, or by anyone else on this machine) is
// in the answer. Where no index can be kept fresh, each lookup reads the
// folder as it stands: when inotify cannot be started, when the system's
// limit of watches is reached, past a fixed number of folders, and on file
// systems that other machines or user-space servers can change unseen
// (anything but ext2/3/4, XFS, Btrfs, F2FS, tmpfs and ramfs).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torva::kit::posix {

// One entry of a folder: its name as stored, and its type as reading the
// folder reports it (a dirent d_type value; DT_UNKNOWN when not known).
struct DirEntry {
  std::string name;
  unsigned char type;
};

enum class FolderRead {
  kIndexed,  // from the folder's index where one is kept; in no set order
  kDirect,   // by reading the folder; in the order the system returns them
};

// Appends to out the entries of the folder (a path; "" is the current folder)
// whose names equal name ignoring letter case (same_name_ignoring_case), in
// no set order. Returns 0, or the errno when the folder cannot be read. A
// single lookup in a folder is best made kDirect: an index costs a reading
// of the folder too, and then a notice for every later change in it.
int entries_named(const std::string& folder, std::string_view name, FolderRead how,
                  std::vector<DirEntry>& out);

// Appends to out the entries of the folder, "." and ".." left out, whose names
// match the pattern (name_matches). Returns 0, or the errno when the folder
// cannot be read.
int entries_matching(const std::string& folder, std::string_view pattern, FolderRead how,
                     std::vector<DirEntry>& out);

}  // namespace torva::kit::posix
