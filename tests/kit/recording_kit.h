// A platform layer for tests: it records every call with what was passed, in
// order, and works on a small in-memory file system instead of the real one,
// so that the logic above the kit can be tested without files or processes.
//
// The file system holds files (with their content) and folders, each known by
// its path. Paths are compared without regard to letter case, an exact match
// preferred; "/" and "\" both separate folders, repeated separators count as
// one, a final one is ignored and a "." between separators names the folder
// it stands in. A path without a drive ("X:") or a leading
// separator is taken from the current folder, and an empty path names the
// current folder; current_folder() is empty while the start folder is
// current. The test's own calls below take paths the same way. The search order
// of a folder is the order in which its entries were added (a renamed or
// replaced entry keeps its place). Patterns: '*' any run of characters, '?'
// one character, letter case ignored; one ending in ".*" also matches names
// without a dot; a pattern may begin with a folder part.
//
// Every name loses its trailing blanks, as in the real kits; a failure
// records the code of kit.h that a real kit records for it.
//
// A program "starts" when a handler is registered for its name; the handler
// runs inside run_command and may change the file system (write a report, say).
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/kit.h"

namespace torva::kit {

// One recorded call: the operation's name as in Kit and its arguments as text
// (flags as a number, the rename mode as "never_replace" / "replace_file",
// the icon as "exclamation" / "information"; the spared patterns of a
// deletion, one argument each, after the pattern). A copy between two paths is
// recorded as one between two names.
struct Call {
  std::string op;
  std::vector<std::string> args;

  bool operator==(const Call&) const = default;
};
void PrintTo(const Call& call, std::ostream* out);

class RecordingKit final : public Kit {
 public:
  using ProgramHandler = std::function<void(RecordingKit& kit, std::string_view command_line)>;

  // --- Kit operations (recorded) ---
  void initialise() override;
  bool open_root_window(std::string_view title) override;
  void close_root_window() override;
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

  // --- Scripting by the test (not recorded) ---
  // Arguments 1, 2, ... of the command line.
  void set_arguments(std::vector<std::string> arguments) { arguments_ = std::move(arguments); }
  void set_root_window_fails() { root_window_fails_ = true; }
  // The error state back to kErrorNone, as in a kit just made.
  void clear_error_state() { record_error(kErrorNone); }
  // Adds a folder, and its missing parents.
  void add_folder(std::string_view path);
  // Adds a file, and its missing parent folders; an entry of exactly this
  // path is replaced, keeping its place in the search order.
  void add_file(std::string_view path, std::string_view content = "", bool hidden = false);
  // Runs the handler whenever a command line's first word names this program.
  // Names compare without regard to letter case, ".exe" added to one without
  // an extension.
  void on_program(std::string_view name, ProgramHandler handler);

  // --- Inspection by the test (not recorded) ---
  const std::vector<Call>& calls() const { return calls_; }
  // The current folder, as the path the last successful change_dir gave.
  const std::string& current_folder() const { return current_; }
  bool has_file(std::string_view path) const;
  bool has_folder(std::string_view path) const;
  // The content of a file; empty when there is none.
  std::string content(std::string_view path) const;
  // The names of the files (hidden ones included) directly in a folder, in
  // search order.
  std::vector<std::string> files_in(std::string_view folder) const;

 private:
  struct Entry {
    std::string path;  // normalised, as first spelled
    bool folder = false;
    bool hidden = false;
    std::string content;
  };

  void record(std::string op, std::vector<std::string> args = {});
  // The path from the start folder (or absolute) that a path given here names.
  std::string resolve(std::string_view path) const;
  void add_folder_at(std::string_view resolved);
  bool folder_at(std::string_view resolved) const;
  // The entry of this resolved path: an exact match, else the first that
  // differs only in letter case; -1 when none.
  int find(std::string_view normalised) const;
  // The entries matching a name pattern, of the pattern's folder part or the
  // current folder, in search order.
  std::vector<int> matches_here(std::string_view pattern) const;

  std::vector<Call> calls_;
  std::vector<std::string> arguments_;
  bool root_window_fails_ = false;
  std::string current_;
  std::vector<Entry> entries_;
  std::vector<std::pair<std::string, ProgramHandler>> programs_;
};

}  // namespace torva::kit
