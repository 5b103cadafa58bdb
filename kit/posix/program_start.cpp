/*
 * Finds and starts programs as a Windows command line would. find_program adds ".exe" when needed.
 * It either resolves a word with a folder part through host_path, or searches the folders from
 * search_folders, ignoring letter case. start_program spawns the found path with posix_spawn, and
 * wait_for_end reaps the child by its pid.
 */
#include "kit/posix/program_start.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "kit/posix/posix_paths.h"

extern char** environ;

namespace torva::kit::posix {
namespace {

bool is_plain_file(const std::string& path) {
  struct stat info;
  // stat follows links, so a link to a regular file counts. Folders and devices are refused.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The folder of the running program file, empty when the system cannot say.
std::string own_folder() {
  std::string path(4096, '\0');
  const ssize_t got = readlink("/proc/self/exe", path.data(), path.size());
  // A result that fills the whole buffer may have been cut short, so it is refused like a failure.
  if (got <= 0 || static_cast<std::size_t>(got) >= path.size()) return {};
  path.resize(static_cast<std::size_t>(got));
  // The trailing slash is kept. With no slash, rfind gives npos and npos + 1 == 0, which yields an
  // empty string.
  return path.substr(0, path.rfind('/') + 1);
}

std::vector<std::string> search_folders() {
  // Search order: the program's own folder, then the current folder, then each PATH element.
  std::vector<std::string> folders{own_folder(), "."};
  const char* env = std::getenv("PATH");
  const std::string_view search_path = env == nullptr ? "" : env;
  std::size_t pos = 0;
  // An unset or empty PATH adds nothing. An empty element, as in "a::b" or a trailing colon,
  // stands for the current folder.
  while (pos <= search_path.size() && !search_path.empty()) {
    std::size_t end = search_path.find(':', pos);
    if (end == std::string_view::npos) end = search_path.size();
    const std::string_view folder = search_path.substr(pos, end - pos);
    folders.emplace_back(folder.empty() ? "." : folder);
    pos = end + 1;
  }
  return folders;
}

}  // namespace

FoundProgram find_program(std::string_view word) {
  std::string name(word);
  // The last part starts after the last slash, backslash or colon: "bin\\tool" gives 4 and "tool"
  // gives 0. Only a dot from there on suppresses ".exe", so "v1.2/tool" becomes "v1.2/tool.exe".
  const std::size_t last_part = name.find_last_of("/\\:") + 1;  // npos + 1 == 0
  if (name.find('.', last_part) == std::string::npos) name += ".exe";

  // A word with any folder or drive part is never searched for in the folder list.
  if (last_part != 0) {
    std::string path = host_path(name);
    if (is_plain_file(path)) return {std::move(path), 0};
    return {{}, ENOENT};
  }
  for (const std::string& folder : search_folders()) {
    // An empty result from own_folder is skipped rather than taken as the current folder.
    if (folder.empty()) continue;
    const auto entry = entry_ignoring_case(folder, name);
    if (!entry) continue;
    std::string path = folder;
    if (path.back() != '/') path += '/';
    path += *entry;
    if (is_plain_file(path)) return {std::move(path), 0};
  }
  return {{}, ENOENT};
}

int start_program(const std::string& path, const std::vector<std::string>& argv, bool hidden,
                  pid_t* pid) {
  std::vector<char*> args;
  // The pointers borrow argv's strings, so argv must stay unchanged until posix_spawn returns.
  for (const std::string& word : argv) args.push_back(const_cast<char*>(word.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (hidden) {
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // In the child, every descriptor above standard error is closed. Without this glibc call,
  // inherited descriptors stay open.
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
  // The program starts with no signal blocked and every signal at its default.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  // The mask and the defaults take effect only when these flags are set.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // posix_spawn returns the error number itself rather than -1 with errno set.
  const int result = posix_spawn(pid, path.c_str(), &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return result;
}

void wait_for_end(pid_t pid) {
  int status = 0;
  // Only an interrupted wait is retried. Any other failure, such as ECHILD, ends the loop.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace torva::kit::posix
