// How the POSIX kit turns what its callers give into paths of the file
// system: a name is one entry of the current folder, byte for byte; a path
// is read in Windows form. Letter case is ignored in both.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kit/posix/folder_index.h"

namespace torva::kit::posix {

// The folder that the drive "C:" stands for: the environment variable
// TORVA_DRIVE_C when it is set and not empty, else $HOME/.torva/c, which
// needs no root rights.
std::string drive_c_root();

// The POSIX form of a path: every backslash becomes a slash, and a leading
// "C:" (either case) becomes drive_c_root().
std::string to_posix_path(std::string_view windows_path);

// The name of the entry of the folder that equals name ignoring letter case:
// name itself when it exists as written, else the first such entry in byte
// order; nothing when there is none or the folder cannot be read (then
// *folder_error, when given, is set to the errno of that failure; else 0).
std::optional<std::string> entry_ignoring_case(const std::string& folder, std::string_view name,
                                               FolderRead how = FolderRead::kIndexed,
                                               int* folder_error = nullptr);

// The path with each part replaced by the existing entry of that name
// ignoring letter case (entry_ignoring_case). Parts from the first missing
// one on stay as written, so that a file can be created under the name given.
// Empty parts ("a//b") are dropped.
std::string resolve_ignoring_case(std::string_view path);

// to_posix_path, then resolve_ignoring_case: the path of the file system that
// a kit path denotes.
std::string host_path(std::string_view path);

// The entry of the current folder that a kit name denotes: the stored name
// of an entry that equals it ignoring letter case (entry_ignoring_case, from
// the folder's index), else the name as given, so that a file can be created
// under it. Nothing when the name can be no entry's: empty, "." or "..", or
// holding a slash.
std::optional<std::string> entry_here(std::string_view name);

}  // namespace torva::kit::posix
