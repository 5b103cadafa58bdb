/*
 * Starts child programs for the end-to-end tests and watches them, with one implementation per
 * platform behind the same Process interface. The constructor starts the program and records
 * started_ and id_. wait() polls or blocks until the end and records the exit status, kill() ends
 * the program and reaps it, and the destructor kills whatever is still running. run_to_end and
 * exit_status_of_run wrap one Process for a single call. On Windows, helpers enumerate top-level
 * and child windows to find titles and texts, and press_enter_on_window launches a host tool
 * without waiting for it.
 */
#include "tests/e2e/e2e_process.h"

#include <cerrno>
#include <thread>

#include "tests/e2e/e2e_folders.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the child gets this process's whole environment.
extern char** environ;
#endif

namespace torva::e2e {

using namespace std::chrono_literals;

#ifdef _WIN32

namespace {

// A command line whose words the programs' start-up code splits back into
// the same words: words with blanks (or empty ones) in double quotes. The
// tests pass no double quotes inside words.
std::wstring command_line(const fs::path& program, const std::vector<std::string>& args) {
  // The program is always quoted, so a path with blanks stays one word; program C:\a b\p.exe with
  // args {"x", "", "y z"} gives "C:\a b\p.exe" x "" "y z".
  std::string line = '"' + utf8_text(program) + '"';
  for (const std::string& word : args) {
    const bool quote = word.empty() || word.find(' ') != std::string::npos;
    line += ' ';
    line += quote ? '"' + word + '"' : word;
  }
  // The result is wide because CreateProcessW takes a wide, writable buffer, which the callers
  // pass as line.data().
  return utf8_path(line).wstring();
}

// id_ keeps the process handle as an integer; this turns it back into a handle.
HANDLE as_handle(std::intptr_t id) { return reinterpret_cast<HANDLE>(id); }

// An inheritable handle of a file opened for the standard streams of a
// program about to start.
HANDLE inheritable_file(const fs::path& path, DWORD access, DWORD disposition) {
  // bInheritHandle TRUE lets the child receive this handle when CreateProcessW is called with
  // handle inheritance on.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  // Read and write sharing lets other openers, such as the test reading the stderr file, open the
  // file while the child holds it.
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

Process::Process(const fs::path& program, const std::vector<std::string>& args,
                 const fs::path& folder, const fs::path& stderr_file) {
  std::wstring line = command_line(program, args);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::vector<HANDLE> streams;
  // Streams are redirected only when a stderr file is named: input reads NUL, output is thrown
  // into NUL, and error goes to the file, created anew or truncated by CREATE_ALWAYS.
  if (!stderr_file.empty()) {
    streams = {inheritable_file(L"NUL", GENERIC_READ, OPEN_EXISTING),
               inheritable_file(L"NUL", GENERIC_WRITE, OPEN_EXISTING),
               inheritable_file(stderr_file, GENERIC_WRITE, CREATE_ALWAYS)};
    // Without this flag CreateProcessW ignores the three handles below.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = streams[0];
    startup.hStdOutput = streams[1];
    startup.hStdError = streams[2];
  }
  PROCESS_INFORMATION process{};
  // Handles are inherited only when redirecting. An empty folder keeps the test's current
  // directory, and CREATE_NO_WINDOW keeps a console program from opening a window.
  started_ = CreateProcessW(nullptr, line.data(), nullptr, nullptr, streams.empty() ? FALSE : TRUE,
                            CREATE_NO_WINDOW, nullptr, folder.empty() ? nullptr : folder.c_str(),
                            &startup, &process) != 0;
  // The child has its own inherited copies, so the parent closes its copies whether or not the
  // start succeeded; a file that failed to open is INVALID_HANDLE_VALUE and is skipped.
  for (HANDLE stream : streams) {
    if (stream != INVALID_HANDLE_VALUE) CloseHandle(stream);
  }
  if (!started_) return;
  // Only the process handle is needed to wait and to kill, so the thread handle is closed at once.
  CloseHandle(process.hThread);
  id_ = reinterpret_cast<std::intptr_t>(process.hProcess);
}

Process::~Process() {
  // kill() needs the handle, so it runs before the handle is closed.
  if (!started_) return;
  if (!ended_) kill();
  CloseHandle(as_handle(id_));
}

bool Process::wait(std::chrono::milliseconds limit) {
  if (!started_ || ended_) return ended_;
  // WAIT_TIMEOUT leaves ended_ false, so a later call can wait again.
  ended_ = WaitForSingleObject(as_handle(id_), static_cast<DWORD>(limit.count())) == WAIT_OBJECT_0;
  DWORD status = 0;
  // The code is read only after the end; if reading fails, exit_status_ stays -1.
  if (ended_ && GetExitCodeProcess(as_handle(id_), &status))
    exit_status_ = static_cast<int>(status);
  return ended_;
}

void Process::kill() {
  if (!started_ || ended_) return;
  // exit_status_ is not set here, so a killed program keeps -1; waiting up to 10 s lets the
  // termination finish before ended_ is set.
  TerminateProcess(as_handle(id_), 1);
  WaitForSingleObject(as_handle(id_), 10000);
  ended_ = true;
}

fs::path built_path(std::string_view posix_path) {
  std::string path = "Z:";
  for (char c : posix_path) path += c == '/' ? '\\' : c;
  return fs::path(path);
}

namespace {

// Shared with look_at_window through the LPARAM of EnumWindows: the suffix sought and whether a
// match was seen.
struct WindowSearch {
  std::string_view suffix;
  bool found = false;
};

bool ends_with_ignoring_case(std::string_view text, std::string_view suffix) {
  if (suffix.size() > text.size()) return false;
  // Only the last suffix.size() bytes of the text are compared, letter case ignored under the
  // invariant locale.
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE,
                        text.data() + text.size() - suffix.size(), static_cast<int>(suffix.size()),
                        suffix.data(), static_cast<int>(suffix.size())) == CSTR_EQUAL;
}

std::string window_text(HWND window) {
  char text[512];
  // Titles longer than 511 bytes are cut; no text or a failed call gives an empty string.
  const int length = GetWindowTextA(window, text, sizeof text);
  return std::string(text, length > 0 ? static_cast<std::size_t>(length) : 0);
}

BOOL CALLBACK look_at_window(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  // Returning FALSE stops EnumWindows at the first visible match.
  if (IsWindowVisible(window) && ends_with_ignoring_case(window_text(window), search->suffix)) {
    search->found = true;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK collect_text(HWND window, LPARAM data) {
  // Keeps every descendant's text, empty ones included, in enumeration order.
  reinterpret_cast<std::vector<std::string>*>(data)->push_back(window_text(window));
  return TRUE;
}

}  // namespace

bool visible_window_titled_ending(std::string_view suffix) {
  WindowSearch search{suffix};
  EnumWindows(look_at_window, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<std::string> wait_for_window_texts(const char* title, std::chrono::milliseconds limit) {
  std::vector<std::string> texts;
  const auto end = std::chrono::steady_clock::now() + limit;
  // Polls every 50 ms; the first visible window of exactly this title ends the wait, even when it
  // has no children.
  while (std::chrono::steady_clock::now() < end) {
    const HWND window = FindWindowA(nullptr, title);
    if (window != nullptr && IsWindowVisible(window)) {
      EnumChildWindows(window, collect_text, reinterpret_cast<LPARAM>(&texts));
      return texts;
    }
    std::this_thread::sleep_for(50ms);
  }
  return texts;
}

namespace {

// Shared by look_for_text and look_at_child through one LPARAM.
struct TextSearch {
  std::string_view text;
  bool found = false;
};

BOOL CALLBACK look_at_child(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<TextSearch*>(data);
  // found is overwritten for each child and stays true only because returning FALSE stops the
  // enumeration right after a match.
  search->found = window_text(window) == search->text;
  return search->found ? FALSE : TRUE;
}

BOOL CALLBACK look_for_text(HWND window, LPARAM data) {
  // The found flag set by look_at_child also stops the outer enumeration.
  if (IsWindowVisible(window)) EnumChildWindows(window, look_at_child, data);
  return reinterpret_cast<TextSearch*>(data)->found ? FALSE : TRUE;
}

}  // namespace

bool wait_for_window_showing(std::string_view text, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    // A fresh search each round, so a flag never carries over between rounds.
    TextSearch search{text};
    EnumWindows(look_for_text, reinterpret_cast<LPARAM>(&search));
    if (search.found) return true;
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

// The window gets the keyboard focus (there is no window manager to give it)
// and Enter goes to it through the X server's test extension, like a key
// pressed by hand; the X server takes the robot's requests in order.
void press_enter_on_window(const char* title) {
  // xdotool picks the visible window whose whole name matches ^title$, focuses it and sends
  // Return; built_path turns the host path into its Z: form.
  std::wstring line =
      command_line(built_path("/usr/bin/xdotool"),
                   {"search", "--onlyvisible", "--name", std::string("^") + title + "$",
                    "windowfocus", "key", "Return"});
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // Nothing is redirected, inherited or waited for: both handles are closed at once.
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process)) {
    if (process.hThread != nullptr) CloseHandle(process.hThread);
    if (process.hProcess != nullptr) CloseHandle(process.hProcess);
  }
}

#else

Process::Process(const fs::path& program, const std::vector<std::string>& args,
                 const fs::path& folder, const fs::path& stderr_file) {
  // argv points into the buffers of words, so words must outlive posix_spawn.
  std::vector<std::string> words{program.string()};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Input always comes from /dev/null and output stays the test's; error goes to the file, created
  // or truncated with mode 0644, only when one is named.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (!stderr_file.empty()) {
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, stderr_file.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  }
  // File actions run in order, so a relative stderr_file is opened before this chdir, relative to
  // the test's own directory.
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t pid = 0;
  // posix_spawn does not search PATH, so program must be a path.
  started_ = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  id_ = pid;
}

Process::~Process() {
  // kill() also reaps the child.
  if (started_ && !ended_) kill();
}

bool Process::wait(std::chrono::milliseconds limit) {
  if (!started_ || ended_) return ended_;
  const auto end = std::chrono::steady_clock::now() + limit;
  while (true) {
    int status = 0;
    const pid_t got = waitpid(static_cast<pid_t>(id_), &status, WNOHANG);
    // Only a normal exit records a status; a child ended by a signal keeps -1.
    if (got == static_cast<pid_t>(id_) && WIFEXITED(status)) exit_status_ = WEXITSTATUS(status);
    // An error other than EINTR, such as no such child, also counts as the end, so the loop cannot
    // run to the deadline for a child it cannot reap.
    if (got == static_cast<pid_t>(id_) || (got < 0 && errno != EINTR)) return ended_ = true;
    // A zero limit still makes one poll before returning false.
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(2ms);
  }
}

void Process::kill() {
  if (!started_ || ended_) return;
  ::kill(static_cast<pid_t>(id_), SIGKILL);
  int status = 0;
  waitpid(static_cast<pid_t>(id_), &status, 0);
  ended_ = true;
}

fs::path built_path(std::string_view posix_path) { return fs::path(posix_path); }

#endif

bool run_to_end(const fs::path& program, const std::vector<std::string>& args,
                const fs::path& folder, std::chrono::milliseconds limit,
                const fs::path& stderr_file) {
  Process process(program, args, folder, stderr_file);
  // A program still running at the limit is killed by the destructor of process.
  return process.started() && process.wait(limit);
}

int exit_status_of_run(const fs::path& program, const std::vector<std::string>& args,
                       const fs::path& folder, std::chrono::milliseconds limit,
                       const fs::path& stderr_file) {
  Process process(program, args, folder, stderr_file);
  // Not started and timed out both give -1; a child ended by a signal also yields -1 from
  // exit_status().
  if (!process.started() || !process.wait(limit)) return -1;
  return process.exit_status();
}

}  // namespace torva::e2e
