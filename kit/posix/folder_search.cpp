#include "kit/posix/folder_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include "kit/name_pattern.h"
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

FolderSearch search_folder(std::string_view pattern) {
  const std::string path = to_posix_path(pattern);
  const auto slash = path.rfind('/');
  FolderSearch result;
  std::string_view mask = path;
  if (slash != std::string::npos) {
    result.folder = resolve_ignoring_case(path.substr(0, slash + 1));
    if (result.folder.empty() || result.folder.back() != '/') result.folder += '/';
    mask = std::string_view(path).substr(slash + 1);
  }

  DIR* dir = opendir(result.folder.empty() ? "." : result.folder.c_str());
  if (dir == nullptr) {
    result.error = errno;
    return result;
  }
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == ".." || !torva::kit::name_matches(mask, name)) continue;
    result.matches.push_back({std::string(name),
                              kind_of(result.folder + entry->d_name, entry->d_type),
                              name.front() == '.'});
  }
  closedir(dir);
  return result;
}

}  // namespace torva::kit::posix
