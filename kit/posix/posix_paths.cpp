/*
 * Maps Windows-form kit paths onto the host file system. to_posix_path turns backslashes into
 * slashes and replaces a leading C: with the drive root. resolve_ignoring_case then walks the
 * result part by part and asks entry_ignoring_case for each folder's stored spelling.
 * entry_ignoring_case tries the exact name with lstat before it lists the folder, so an exact
 * match costs one system call. From the first missing part on, the remaining parts are kept as
 * written.
 */
#include "kit/posix/posix_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "kit/posix/folder_index.h"

namespace torva::kit::posix {

std::string drive_c_root() {
  // An empty TORVA_DRIVE_C is treated like an unset one, so the root is never the empty string.
  if (const char* root = std::getenv("TORVA_DRIVE_C"); root != nullptr && *root != '\0') {
    return root;
  }
  std::string home;
  if (const char* env = std::getenv("HOME"); env != nullptr && *env != '\0') {
    home = env;
  } else if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr) {
    home = user->pw_dir;
  } else {
    home = "/tmp";
  }
  return home + "/.torva/c";
}

std::string to_posix_path(std::string_view windows_path) {
  std::string path(windows_path);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (path.size() >= 2 && (path[0] == 'C' || path[0] == 'c') && path[1] == ':') {
    std::string root = drive_c_root();
    // A slash is added only when the rest does not begin with one: "C:x" gives root + "/x", "C:/x"
    // keeps its own slash, and a bare "C:" gives the root alone.
    if (path.size() > 2 && path[2] != '/') root += '/';
    return root.append(path, 2);
  }
  return path;
}

std::optional<std::string> entry_ignoring_case(const std::string& folder, std::string_view name,
                                               FolderRead how, int* folder_error) {
  if (folder_error != nullptr) *folder_error = 0;
  std::string exact = folder;
  if (!exact.empty() && exact.back() != '/') exact += '/';
  exact += name;
  struct stat info;
  // lstat does not follow a symbolic link, so a dangling link still counts as an exact match.
  if (lstat(exact.c_str(), &info) == 0) return std::string(name);

  std::vector<DirEntry> same;
  const int error = entries_named(folder, name, how, same);
  if (error != 0 && folder_error != nullptr) *folder_error = error;
  if (error != 0 || same.empty()) return std::nullopt;
  // Among several case variants the smallest in byte order wins, whatever the listing order:
  // "README" beats "readme" because 'R' < 'r'.
  const auto first = std::min_element(same.begin(), same.end(),
                                      [](const auto& a, const auto& b) { return a.name < b.name; });
  return std::move(first->name);
}

std::string resolve_ignoring_case(std::string_view path) {
  // A leading slash keeps an absolute path absolute. An empty out makes the exact test in
  // entry_ignoring_case use the bare part name.
  std::string out = path.starts_with('/') ? "/" : "";
  bool resolving = true;
  std::size_t pos = 0;
  // The <= lets a final part with no trailing slash be read. After it, pos passes the end and the
  // loop stops.
  while (pos <= path.size()) {
    std::size_t next = path.find('/', pos);
    if (next == std::string_view::npos) next = path.size();
    const std::string_view part = path.substr(pos, next - pos);
    if (!part.empty()) {
      std::string chosen(part);
      // "." and ".." are copied as they are and never looked up.
      if (resolving && part != "." && part != "..") {
        if (auto found = entry_ignoring_case(out, part)) {
          chosen = std::move(*found);
        } else {
          // Once a part is missing, resolving stays off and every later part is copied verbatim.
          resolving = false;
        }
      }
      if (!out.empty() && out.back() != '/') out += '/';
      out += chosen;
    }
    pos = next + 1;
  }
  return out;
}

std::string host_path(std::string_view path) { return resolve_ignoring_case(to_posix_path(path)); }

std::optional<std::string> entry_here(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) {
    return std::nullopt;
  }
  return entry_ignoring_case("", name).value_or(std::string(name));
}

}  // namespace torva::kit::posix
