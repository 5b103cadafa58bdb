// The platform layer: every operation of the programs that touches the
// operating system, behind one interface. Implementations: kit/posix and
// kit/win32 (chosen by CMake), and a recording fake for tests.
//
// Failures of these operations are not returned to the caller (the programs
// never look at them): each one records a code in the kit's error state,
// which tests may read and the programs never do.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace torva::kit {

// Bits of the flag value of run_command.
inline constexpr unsigned kConsoleHidden = 1;  // the program's console window is hidden
inline constexpr unsigned kWaitForEnd = 2;     // return only after the program has ended

enum class Icon { kExclamation = 3, kInformation = 4 };

enum class RenameMode {
  kNeverReplace,  // a file or folder of the new name exists: nothing changes
  kReplaceFile,   // an existing FILE of the new name is replaced; a folder still blocks
};

class Kit {
 public:
  virtual ~Kit() = default;

  // Start-up, once per process; later calls do nothing.
  virtual void initialise() = 0;
  // Creates the hidden root window with this caption. Returns false when it
  // cannot be created; the kit has then shown its own error box, and the
  // caller ends with exit status 0.
  virtual bool open_root_window(std::string_view title) = 0;
  virtual void close_root_window() = 0;

  // Argument n (n >= 1) of the process's command line, whole; empty when
  // there is no such argument.
  virtual std::string argument(int n) = 0;

  // The plain files of the current folder whose names match the pattern
  // ('*' any run, '?' one character, letter case ignored), hidden entries
  // and folders left out, in the platform's search order (not sorted).
  virtual std::vector<std::string> list_files(std::string_view pattern) = 0;

  // Copies a file, replacing a target file of that name. A copy whose source
  // and target denote the same file changes nothing.
  virtual void copy_file(std::string_view from, std::string_view to) = 0;
  // Makes the path the current folder; on failure the current folder stays.
  virtual void change_dir(std::string_view path) = 0;
  // Starts the program named by the first word of the command line (never
  // through a shell) in a console of its own, with the current folder and
  // environment; waits for its end when flags hold kWaitForEnd. A program
  // that cannot be started makes the call return at once.
  virtual void run_command(std::string_view command_line, unsigned flags) = 0;
  // Deletes every file of the current folder that matches the pattern or
  // name (hidden files included, folders never).
  virtual void delete_files(std::string_view pattern) = 0;
  // True only when a file (not a folder) of that name exists; letter case ignored.
  virtual bool file_exists(std::string_view name) = 0;
  virtual void rename_file(std::string_view from, std::string_view to, RenameMode mode) = 0;
  // A modal box with one OK button; returns when it is answered.
  virtual void message_box(Icon icon, std::string_view text, std::string_view caption) = 0;

  // Appends one line and CR LF to the trace file, handed straight to the
  // system. The file ("debug", else "debug.txt", else "debug.dat" in the
  // current folder) is created, replacing an earlier one, at the first line
  // of the process; when none can be created every line is dropped.
  virtual void trace_line(std::string_view line) = 0;

  // The window kit error state: the code of the last failure, 0 for none.
  int error_state() const { return error_state_; }

 protected:
  void record_error(int code) { error_state_ = code; }

 private:
  int error_state_ = 0;
};

// The kit of the platform this program was built for.
std::unique_ptr<Kit> make_platform_kit();

}  // namespace torva::kit
