#include "kit/posix/folder_index.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "names/letter_case.h"
#include "names/name_pattern.h"

namespace torva::kit::posix {

using names::folded_name;
using names::name_matches;
using names::same_name_ignoring_case;

namespace {

// Reads the folder, calling take(name, d_type) for every entry but "." and
// "..". Takes over dir and closes it. Returns 0 or the errno of the failure.
template <class Take>
int read_entries(DIR* dir, Take take) {
  if (dir == nullptr) return errno;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") take(name, entry->d_type);
  }
  closedir(dir);
  return 0;
}

template <class Take>
int read_folder(const std::string& folder, Take take) {
  return read_entries(opendir(folder.empty() ? "." : folder.c_str()), take);
}

// The pattern's text after its last wildcard, folded: every name that
// matches the pattern ends with it (empty when the pattern ends in one).
std::string folded_literal_tail(std::string_view pattern) {
  const std::size_t wildcard = pattern.find_last_of("*?");
  return folded_name(wildcard == std::string_view::npos ? pattern : pattern.substr(wildcard + 1));
}

// File systems that change only through this machine's kernel, so that
// inotify hears of every change; on network and user-space file systems a
// change made elsewhere may never be notified.
bool notifies_every_change(int fd) {
  struct statfs info;
  if (fstatfs(fd, &info) != 0) return false;
  switch (static_cast<std::uint32_t>(info.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
      return true;
    default:
      return false;
  }
}

// The entries of one folder by folded name. complete is false until the
// folder has been read, and again after a notice may have been lost.
struct IndexedFolder {
  std::unordered_map<std::string, std::vector<DirEntry>> by_folded;
  bool complete = false;

  void add(std::string_view name, unsigned char type) {
    std::vector<DirEntry>& same = by_folded[folded_name(name)];
    for (DirEntry& entry : same) {
      if (entry.name == name) {
        entry.type = type;
        return;
      }
    }
    same.push_back({std::string(name), type});
  }

  void remove(std::string_view name) {
    const auto found = by_folded.find(folded_name(name));
    if (found == by_folded.end()) return;
    std::erase_if(found->second, [&](const DirEntry& entry) { return entry.name == name; });
    if (found->second.empty()) by_folded.erase(found);
  }

  void forget() {
    by_folded.clear();
    complete = false;
  }
};

// Changes to a folder's list of names, and to the folder itself (its rights
// decide whether it can be read; its removal ends the watch).
constexpr std::uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                         IN_ATTRIB | IN_DELETE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;

// Folders beyond this many are read at every lookup.
constexpr std::size_t kMaxIndexedFolders = 64;

// The indexes of the process, one per folder, a folder known by its device
// and inode number (so that a change of the current folder, or a folder
// renamed or reached by another path, still finds the right index). The
// watch pins the folder's inode, so its number cannot pass to another folder
// before the notice that the watch has ended is read.
class FolderIndexes {
 public:
  static FolderIndexes& instance() {
    static FolderIndexes indexes;
    return indexes;
  }
  FolderIndexes(const FolderIndexes&) = delete;
  FolderIndexes& operator=(const FolderIndexes&) = delete;

  // The up-to-date index of the folder, or nullptr when the caller must read
  // the folder itself. The pointer is good until the next call.
  const IndexedFolder* fresh(const std::string& folder);

  std::mutex mutex;

 private:
  using FolderId = std::pair<dev_t, ino_t>;

  FolderIndexes() = default;
  ~FolderIndexes() { stop(); }

  bool start();
  void stop();
  void drain();
  void take_notice(const inotify_event& event);
  const IndexedFolder* build(const char* path);

  bool cannot_start_ = false;
  int inotify_ = -1;
  std::map<FolderId, IndexedFolder> folders_;
  std::unordered_map<int, FolderId> by_watch_;
  alignas(inotify_event) char notices_[65536];
};

bool FolderIndexes::start() {
  if (inotify_ >= 0) return true;
  if (cannot_start_) return false;
  inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  cannot_start_ = inotify_ < 0;
  return !cannot_start_;
}

void FolderIndexes::stop() {
  if (inotify_ >= 0) ::close(inotify_);
  inotify_ = -1;
  folders_.clear();
  by_watch_.clear();
}

// Takes in every notice queued so far. A read that fails for any reason but
// an empty queue leaves the index unusable: every lookup then reads.
void FolderIndexes::drain() {
  while (inotify_ >= 0) {
    const ssize_t got = ::read(inotify_, notices_, sizeof notices_);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got == 0 || errno != EAGAIN) {
        stop();
        cannot_start_ = true;
      }
      return;
    }
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(notices_ + at);
      take_notice(*event);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

void FolderIndexes::take_notice(const inotify_event& event) {
  if ((event.mask & IN_Q_OVERFLOW) != 0) {
    for (auto& [id, folder] : folders_) folder.forget();
    return;
  }
  const auto watch = by_watch_.find(event.wd);
  if (watch == by_watch_.end()) return;
  const auto folder = folders_.find(watch->second);
  if ((event.mask & IN_IGNORED) != 0 || folder == folders_.end()) {
    if (folder != folders_.end()) folders_.erase(folder);
    by_watch_.erase(watch);
    return;
  }
  IndexedFolder& index = folder->second;
  if (event.len == 0) {  // the folder itself: its rights changed, or it is gone
    if ((event.mask & (IN_ATTRIB | IN_DELETE_SELF)) != 0) index.forget();
    return;
  }
  if (!index.complete) return;  // the next lookup reads the folder afresh
  const std::string_view name(event.name, strnlen(event.name, event.len));
  if ((event.mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
    index.add(name, (event.mask & IN_ISDIR) != 0 ? DT_DIR : DT_UNKNOWN);
  } else if ((event.mask & (IN_DELETE | IN_MOVED_FROM)) != 0) {
    index.remove(name);
  }
}

const IndexedFolder* FolderIndexes::fresh(const std::string& folder) {
  if (!start()) return nullptr;
  drain();
  const char* path = folder.empty() ? "." : folder.c_str();
  struct stat info;
  if (::stat(path, &info) != 0 || !S_ISDIR(info.st_mode)) return nullptr;
  const auto found = folders_.find({info.st_dev, info.st_ino});
  if (found != folders_.end() && found->second.complete) return &found->second;
  return build(path);
}

// Watches the folder first and reads it after: a change made while it is
// read is then both perhaps in the reading and surely in a notice, and
// taking the notices in afterwards, in their order, gives the folder as it
// is. A notice read meanwhile that the folder changed its rights, or that
// notices were lost, sends it round again.
const IndexedFolder* FolderIndexes::build(const char* path) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat info;
    if (fstat(fd, &info) != 0 || !notifies_every_change(fd)) {
      ::close(fd);
      return nullptr;
    }
    const FolderId id{info.st_dev, info.st_ino};
    if (!folders_.contains(id) && folders_.size() >= kMaxIndexedFolders) {
      ::close(fd);
      return nullptr;
    }
    // The watch goes on the folder that is open, whatever its path names now.
    const std::string open_folder = "/proc/self/fd/" + std::to_string(fd);
    const int watch = inotify_add_watch(inotify_, open_folder.c_str(), kWatchedEvents);
    if (watch < 0) {
      ::close(fd);
      return nullptr;
    }
    by_watch_[watch] = id;
    IndexedFolder& index = folders_[id];
    index.forget();
    const int err = read_entries(
        fdopendir(fd), [&](std::string_view name, unsigned char type) { index.add(name, type); });
    if (err != 0) {
      ::close(fd);
      return nullptr;
    }
    index.complete = true;
    drain();
    const auto built = folders_.find(id);
    if (built != folders_.end() && built->second.complete) return &built->second;
  }
  return nullptr;
}

}  // namespace

int entries_named(const std::string& folder, std::string_view name, FolderRead how,
                  std::vector<DirEntry>& out) {
  if (how == FolderRead::kIndexed) {
    FolderIndexes& indexes = FolderIndexes::instance();
    const std::lock_guard lock(indexes.mutex);
    if (const IndexedFolder* index = indexes.fresh(folder)) {
      const auto found = index->by_folded.find(folded_name(name));
      if (found != index->by_folded.end()) {
        out.insert(out.end(), found->second.begin(), found->second.end());
      }
      return 0;
    }
  }
  return read_folder(folder, [&](std::string_view entry, unsigned char type) {
    if (same_name_ignoring_case(entry, name)) out.push_back({std::string(entry), type});
  });
}

int entries_matching(const std::string& folder, std::string_view pattern, FolderRead how,
                     std::vector<DirEntry>& out) {
  const auto take = [&](std::string_view entry, unsigned char type) {
    if (name_matches(pattern, entry)) out.push_back({std::string(entry), type});
  };
  if (how == FolderRead::kDirect) return read_folder(folder, take);
  FolderIndexes& indexes = FolderIndexes::instance();
  const std::lock_guard lock(indexes.mutex);
  const IndexedFolder* index = indexes.fresh(folder);
  if (index == nullptr) return read_folder(folder, take);
  // Most names are passed over on their last characters alone.
  const std::string tail = folded_literal_tail(pattern);
  for (const auto& [folded, same] : index->by_folded) {
    if (!folded.ends_with(tail)) continue;
    for (const DirEntry& entry : same) take(entry.name, entry.type);
  }
  return 0;
}

}  // namespace torva::kit::posix
