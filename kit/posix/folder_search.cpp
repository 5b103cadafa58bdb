/*
 * Lists the entries of the current folder that match a pattern, tagging each with its kind and
 * whether its name starts with a dot. The error from entries_matching is kept, and whatever
 * entries it appended are still listed.
 */
#include "kit/posix/folder_search.h"

#include <dirent.h>
#include <sys/stat.h>

namespace torva::kit::posix {
namespace {

EntryKind kind_of(const std::string& path, unsigned char type) {
  if (type == DT_REG) return EntryKind::kFile;
  if (type == DT_DIR) return EntryKind::kFolder;
  struct stat info;
  // A link or an unreported type is resolved by stat, which follows links. A dangling link or a
  // failed stat gives kOther.
  if ((type == DT_LNK || type == DT_UNKNOWN) && stat(path.c_str(), &info) == 0) {
    if (S_ISREG(info.st_mode)) return EntryKind::kFile;
    if (S_ISDIR(info.st_mode)) return EntryKind::kFolder;
  }
  return EntryKind::kOther;
}

}  // namespace

FolderSearch search_folder(std::string_view pattern, FolderRead how) {
  FolderSearch result;
  std::vector<DirEntry> entries;
  result.error = entries_matching("", pattern, how, entries);
  for (DirEntry& entry : entries) {
    const EntryKind kind = kind_of(entry.name, entry.type);
    const bool hidden = entry.name.front() == '.';
    result.matches.push_back({std::move(entry.name), kind, hidden});
  }
  return result;
}

}  // namespace torva::kit::posix
