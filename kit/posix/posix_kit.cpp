// The kit on POSIX systems. See kit.h for what each operation promises; the
// notes here say how POSIX stands in for the Windows behaviour.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <fstream>
#include <iterator>

#include "kit/kit.h"
#include "kit/posix/folder_search.h"
#include "kit/posix/posix_error.h"
#include "kit/posix/posix_io.h"
#include "kit/posix/posix_paths.h"
#include "kit/trailing_blanks.h"

namespace torva::kit {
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
  void change_dir(std::string_view path) override;
  void run_command(std::string_view command_line, unsigned flags) override;
  void delete_files(std::string_view pattern) override;
  bool file_exists(std::string_view name) override;
  void rename_file(std::string_view from, std::string_view to, RenameMode mode) override;
  void message_box(Icon icon, std::string_view text, std::string_view caption) override;
  void trace_line(std::string_view line) override;

 private:
  void fail(int err) { record_error(posix::error_from_errno(err)); }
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
  const posix::FolderSearch search = posix::search_folder(without_trailing_blanks(pattern));
  if (search.error != 0) fail(search.error);
  std::vector<std::string> names;
  for (const posix::FolderEntry& entry : search.matches) {
    if (entry.kind == EntryKind::kFile && !entry.hidden) names.push_back(entry.name);
  }
  return names;
}

void PosixKit::copy_file(std::string_view, std::string_view) { fail(ENOSYS); }
void PosixKit::change_dir(std::string_view) { fail(ENOSYS); }
void PosixKit::run_command(std::string_view, unsigned) { fail(ENOSYS); }
void PosixKit::delete_files(std::string_view) { fail(ENOSYS); }
bool PosixKit::file_exists(std::string_view) { return false; }
void PosixKit::rename_file(std::string_view, std::string_view, RenameMode) { fail(ENOSYS); }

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

int PosixKit::open_trace_file() {
  for (const char* name : {"debug", "debug.txt", "debug.dat"}) {
    const std::string path = posix::entry_ignoring_case("", name).value_or(name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    fail(errno);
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

}  // namespace torva::kit
