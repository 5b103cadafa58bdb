// The kit on POSIX systems. See kit.h for what each operation promises; the
// notes here say how POSIX stands in for the Windows behaviour.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <utility>

#include "kit/kit.h"
#include "kit/posix/folder_search.h"
#include "kit/posix/posix_error.h"
#include "kit/posix/posix_io.h"
#include "kit/posix/posix_paths.h"
#include "kit/posix/program_start.h"
#include "kit/posix/runtime_argv.h"
#include "names/name_field.h"
#include "names/name_pattern.h"
#include "names/trailing_blanks.h"

namespace torva::kit {

using names::fixed_width_field;
using names::matches_any;
using names::without_trailing_blanks;

namespace {

using posix::EntryKind;

class PosixKit final : public Kit {
 public:
  PosixKit() = default;
  PosixKit(const PosixKit&) = delete;
  PosixKit& operator=(const PosixKit&) = delete;
  ~PosixKit() override {
    if (trace_fd_ >= 0) ::close(trace_fd_);
  }

  // Nothing to start and no window system: these do nothing.
  void initialise() override {}
  bool open_root_window(std::string_view) override { return true; }
  void close_root_window() override {}

  std::string argument(int n) override;
  std::vector<std::string> list_files(std::string_view pattern) override;
  void copy_file(std::string_view from, std::string_view to) override;
  void copy_file(Path from, Path to) override;
  void change_dir(std::string_view path) override;
  void run_command(std::string_view command_line, unsigned flags) override;
  void delete_files(std::string_view pattern,
                    std::span<const std::string_view> spared = {}) override;
  bool file_exists(std::string_view name) override;
  std::vector<std::string> entry_names() override;
  bool read_only_file(std::string_view name) override;
  void rename_file(std::string_view from, std::string_view to, RenameMode mode) override;
  void message_box(Icon icon, std::string_view text, std::string_view caption) override;
  void trace_line(std::string_view line) override;

 private:
  void fail(int err) { record_error(posix::error_from_errno(err)); }
  // Copies between two files of the file system (paths as the system takes
  // them), the same text twice doing nothing.
  void copy_between(const std::string& source, const std::string& target);
  int open_trace_file();

  bool trace_tried_ = false;
  int trace_fd_ = -1;
};

// The arguments as the system passed them to main, read from the process's
// own command line record so that callers need not hand argv to the kit.
std::string PosixKit::argument(int n) {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (n < 0) return {};
  std::size_t start = 0;
  for (int word = 0; start < all.size(); ++word) {
    std::size_t end = all.find('\0', start);
    if (end == std::string::npos) end = all.size();
    if (word == n) return all.substr(start, end - start);
    start = end + 1;
  }
  return {};
}

std::vector<std::string> PosixKit::list_files(std::string_view pattern) {
  const posix::FolderSearch search =
      posix::search_folder(without_trailing_blanks(pattern), posix::FolderRead::kDirect);
  if (search.error != 0) fail(search.error);
  std::vector<std::string> names;
  for (const posix::FolderEntry& entry : search.matches) {
    if (entry.kind == EntryKind::kFile && !entry.hidden) names.push_back(entry.name);
  }
  return names;
}

namespace {

// Copies the open source into a new file in the target's folder and puts it
// in the target's place in one step, so that a copy that fails leaves the
// target as it was. Returns 0 or the errno of the failure.
int copy_into_place(int source, mode_t mode, const std::string& target) {
  const std::size_t slash = target.rfind('/');
  std::string temporary = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  temporary += ".torva-copy-XXXXXX";
  const int out = mkostemp(temporary.data(), O_CLOEXEC);
  if (out < 0) return errno;
  int err = 0;
  std::array<char, 65536> buffer;
  while (err == 0) {
    const ssize_t got = ::read(source, buffer.data(), buffer.size());
    if (got == 0) break;
    if (got < 0) {
      if (errno != EINTR) err = errno;
      continue;
    }
    err = posix::write_all(out, std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
  if (err == 0 && fchmod(out, mode & 07777) != 0) err = errno;
  if (::close(out) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) ::unlink(temporary.c_str());
  return err;
}

bool same_entry(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

void PosixKit::copy_file(std::string_view from, std::string_view to) {
  from = without_trailing_blanks(from);
  to = without_trailing_blanks(to);
  if (from == to && !from.empty()) return;
  const auto source = posix::entry_here(from);
  const auto target = posix::entry_here(to);
  if (!source || !target) return fail(ENOENT);
  copy_between(*source, *target);
}

void PosixKit::copy_file(Path from, Path to) {
  const std::string_view source = without_trailing_blanks(from.text);
  const std::string_view target = without_trailing_blanks(to.text);
  if (source.empty() || target.empty()) return fail(ENOENT);
  if (source == target) return;
  copy_between(posix::host_path(source), posix::host_path(target));
}

void PosixKit::copy_between(const std::string& source, const std::string& target) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return fail(errno);
  struct stat source_info;
  struct stat target_info;
  int err = 0;
  if (fstat(in, &source_info) != 0) {
    err = errno;
  } else if (S_ISDIR(source_info.st_mode)) {
    err = EISDIR;
  } else if (stat(target.c_str(), &target_info) == 0) {
    if (S_ISDIR(target_info.st_mode)) err = EISDIR;
    if (same_entry(source_info, target_info)) {
      ::close(in);
      return record_error(kErrorSameFile);
    }
  }
  if (err == 0) err = copy_into_place(in, source_info.st_mode, target);
  ::close(in);
  if (err != 0) fail(err);
}

void PosixKit::change_dir(std::string_view path) {
  path = without_trailing_blanks(path);
  if (path.empty()) return fail(ENOENT);
  if (::chdir(posix::host_path(path).c_str()) != 0) fail(errno);
}

// The command line is split into words as a Windows program's runtime would
// split it, and the words go to the program as they are: no shell sees them.
void PosixKit::run_command(std::string_view command_line, unsigned flags) {
  const std::vector<std::string> words = posix::runtime_argv(without_trailing_blanks(command_line));
  if (words.empty() || words.front().empty()) return;
  const posix::FoundProgram program = posix::find_program(words.front());
  if (program.path.empty()) return fail(program.error);
  pid_t pid = 0;
  const bool hidden = (flags & kConsoleHidden) != 0;
  if (const int err = posix::start_program(program.path, words, hidden, &pid); err != 0) {
    return fail(err);
  }
  if ((flags & kWaitForEnd) != 0) posix::wait_for_end(pid);
}

void PosixKit::delete_files(std::string_view pattern, std::span<const std::string_view> spared) {
  pattern = without_trailing_blanks(pattern);
  if (pattern.empty()) return;
  const posix::FolderSearch search = posix::search_folder(pattern, posix::FolderRead::kIndexed);
  if (search.error != 0) return fail(search.error);
  bool matched = false;
  for (const posix::FolderEntry& entry : search.matches) {
    if (entry.kind == EntryKind::kFolder || matches_any(spared, entry.name)) continue;
    matched = true;
    if (::unlink(entry.name.c_str()) != 0) fail(errno);
  }
  if (!matched) fail(ENOENT);
}

bool PosixKit::file_exists(std::string_view name) {
  const auto entry = posix::entry_here(without_trailing_blanks(name));
  if (!entry) return false;
  struct stat info;
  return stat(entry->c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> PosixKit::entry_names() {
  std::vector<posix::DirEntry> entries;
  int err = posix::entries_matching("", "*", posix::FolderRead::kDirect, entries);
  if (err != 0 && relieve_shortage(err)) {
    entries.clear();
    err = posix::entries_matching("", "*", posix::FolderRead::kDirect, entries);
  }
  if (err != 0) fail(err);
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (posix::DirEntry& entry : entries) names.push_back(std::move(entry.name));
  return names;
}

// The rights decide, as they do for an open. access() checks them with the
// process's real ids, which are the ids it opens files with: the programs
// are never installed set-user-id.
bool PosixKit::read_only_file(std::string_view name) {
  const auto entry = posix::entry_here(without_trailing_blanks(name));
  if (!entry) return false;
  struct stat info;
  if (stat(entry->c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return access(entry->c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

// An entry whose name differs from the new name only in letter case is the
// new name taken, unless it is the old file itself: then only the letter
// case changes, as on Windows.
void PosixKit::rename_file(std::string_view from, std::string_view to, RenameMode mode) {
  from = without_trailing_blanks(from);
  to = without_trailing_blanks(to);
  if (from.empty() || to.empty()) return;
  const auto source = posix::entry_here(from);
  const auto target = posix::entry_here(to);
  if (!source || !target) return fail(ENOENT);
  struct stat source_info;
  if (lstat(source->c_str(), &source_info) != 0) return fail(errno);

  // The entry that holds the new name now, in whatever letter case.
  const std::string& taken = *target;
  const std::string name(to);
  struct stat taken_info;
  if (lstat(taken.c_str(), &taken_info) == 0 && !same_entry(source_info, taken_info)) {
    if (mode == RenameMode::kNeverReplace) return fail(EEXIST);
    struct stat followed;
    if (stat(taken.c_str(), &followed) == 0 && S_ISDIR(followed.st_mode)) return fail(EISDIR);
    if (::rename(source->c_str(), name.c_str()) != 0) return fail(errno);
    if (taken != name) ::unlink(taken.c_str());
    return;
  }
  if (::rename(source->c_str(), name.c_str()) != 0) fail(errno);
}

// The box text goes to standard error, after the caption when there is one.
// Only a person at a terminal can answer, so the kit waits for Enter only
// when standard input is one; an unattended run goes straight on.
void PosixKit::message_box(Icon, std::string_view text, std::string_view caption) {
  const std::string_view title = without_trailing_blanks(caption);
  std::string out(title);
  if (!out.empty()) out += ": ";
  out += without_trailing_blanks(text);
  out += '\n';
  posix::write_all(STDERR_FILENO, out);
  if (isatty(STDIN_FILENO) == 0) return;
  posix::write_all(STDERR_FILENO, "Press Enter to continue.\n");
  char c = 0;
  while (true) {
    const ssize_t got = ::read(STDIN_FILENO, &c, 1);
    if (got == 0 || c == '\n' || (got < 0 && errno != EINTR)) break;
  }
}

// Looked up once per process: read the folder rather than index it. A
// lookup or open that fails for a shortage the program's helpers may cause
// is made again once they are stopped.
int PosixKit::open_trace_file() {
  for (const char* name : {"debug", "debug.txt", "debug.dat"}) {
    for (;;) {
      int folder_error = 0;
      const std::optional<std::string> entry =
          posix::entry_ignoring_case("", name, posix::FolderRead::kDirect, &folder_error);
      if (relieve_shortage(folder_error)) continue;
      const int fd =
          ::open(entry.value_or(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (fd >= 0) return fd;
      const int error = errno;
      if (relieve_shortage(error)) continue;
      fail(error);
      break;
    }
  }
  return -1;
}

void PosixKit::trace_line(std::string_view line) {
  if (!trace_tried_) {
    trace_tried_ = true;
    trace_fd_ = open_trace_file();
  }
  if (trace_fd_ < 0) return;
  std::string out(line);
  out += "\r\n";
  if (const int err = posix::write_all(trace_fd_, out); err != 0) fail(err);
}

}  // namespace

std::unique_ptr<Kit> make_platform_kit() { return std::make_unique<PosixKit>(); }

bool file_system_decides_letter_case() { return false; }

std::filesystem::path file_path(std::string_view name) { return std::string(name); }

// Names on POSIX are bytes, which Linux systems read as UTF-8: a field holds
// whole characters, as on Windows, so that a run leaves the same names on
// both and never a name cut inside a character.
std::string name_field(std::string_view name, std::size_t width) {
  return fixed_width_field(name, width, true);
}

}  // namespace torva::kit
