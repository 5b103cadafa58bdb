// Programs started by the end-to-end tests: the drivers, the post-processor
// and, under wine, the window robot. The only code of these tests that knows
// the platform.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace torva::e2e {

namespace fs = std::filesystem;

// A program started with its arguments as separate words in UTF-8 (never
// through a shell), in the given current folder, standard input from the
// null device. On Windows the words reach it whole whatever the system's
// code page: the command line goes to the system in UTF-16.
// Its standard error goes to stderr_file when one is named (on Windows its
// standard output then goes to the null device), else to the test's. A
// program still running when the object ends is killed.
class Process {
 public:
  Process(const fs::path& program, const std::vector<std::string>& args, const fs::path& folder,
          const fs::path& stderr_file = {});
  ~Process();
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  bool started() const { return started_; }
  // Waits at most `limit` for the end; true when the program has ended.
  bool wait(std::chrono::milliseconds limit);
  void kill();
  // The exit status of a program that ended by itself; -1 before its end and
  // when it was killed or ended on a signal.
  int exit_status() const { return exit_status_; }
  // The process id (POSIX) or the process handle (Windows).
  std::intptr_t id() const { return id_; }

 private:
  bool started_ = false;
  bool ended_ = false;
  int exit_status_ = -1;
  std::intptr_t id_ = 0;  // process id, or the process handle on Windows
};

// Starts the program and waits at most `limit` for its end; false when it
// could not be started or had to be killed.
bool run_to_end(const fs::path& program, const std::vector<std::string>& args,
                const fs::path& folder, std::chrono::milliseconds limit,
                const fs::path& stderr_file = {});
// The same, giving the program's exit status; -1 when it could not be
// started, had to be killed or ended on a signal.
int exit_status_of_run(const fs::path& program, const std::vector<std::string>& args,
                       const fs::path& folder, std::chrono::milliseconds limit,
                       const fs::path& stderr_file = {});

// A path that the build gives (a POSIX path) as this test program opens it:
// under wine the POSIX root is the drive Z:.
fs::path built_path(std::string_view posix_path);

#ifdef _WIN32
// True when a visible top-level window's title ends with this text, letter
// case ignored.
bool visible_window_titled_ending(std::string_view suffix);
// Waits at most `limit` for a visible top-level window of exactly this title
// and returns the texts of its child windows (empty when none came).
std::vector<std::string> wait_for_window_texts(const char* title, std::chrono::milliseconds limit);
// Waits at most `limit` for a visible top-level window one of whose child
// windows shows exactly this text; true when one came.
bool wait_for_window_showing(std::string_view text, std::chrono::milliseconds limit);
// Starts the host system's window robot xdotool to press Enter on the
// visible window of this title through the X display, as a person at the
// keyboard would. Wine gives no handle to wait for a host program: the
// caller watches for the outcome.
void press_enter_on_window(const char* title);
#endif

}  // namespace torva::e2e
