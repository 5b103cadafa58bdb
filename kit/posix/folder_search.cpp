#include "kit/posix/folder_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include "kit/posix/posix_paths.h"

namespace torva::kit::posix {
namespace {

EntryKind kind_of(const std::string& path, unsigned char type) {
  if (type == DT_REG) return EntryKind::kFile;
  if (type == DT_DIR) return EntryKind::kFolder;
  struct stat info;
  if ((type == DT_LNK || type == DT_UNKNOWN) && stat(path.c_str(), &info) == 0) {
    if (S_ISREG(info.st_mode)) return EntryKind::kFile;
    if (S_ISDIR(info.st_mode)) return EntryKind::kFolder;
  }
  return EntryKind::kOther;
}

}  // namespace

FolderSearch search_folder(std::string_view pattern, FolderRead how) {
  const std::string path = to_posix_path(pattern);
  const auto slash = path.rfind('/');
  FolderSearch result;
  std::string_view mask = path;
  if (slash != std::string::npos) {
    result.folder = resolve_ignoring_case(path.substr(0, slash + 1));
    if (result.folder.empty() || result.folder.back() != '/') result.folder += '/';
    mask = std::string_view(path).substr(slash + 1);
  }

  std::vector<DirEntry> entries;
  result.error = entries_matching(result.folder, mask, how, entries);
  for (DirEntry& entry : entries) {
    const EntryKind kind = kind_of(result.folder + entry.name, entry.type);
    const bool hidden = entry.name.front() == '.';
    result.matches.push_back({std::move(entry.name), kind, hidden});
  }
  return result;
}

}  // namespace torva::kit::posix
