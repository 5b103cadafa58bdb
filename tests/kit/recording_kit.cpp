/*
 * Implements the recording kit: each Kit operation first appends a Call to calls_ and then acts on
 * entries_, one flat vector of files and folders whose order is the search order. A path given to
 * any method is turned into a resolved path by normalise, without_parent_steps and current_, then
 * looked up with find, which takes an exact spelling before a case-only match. Pattern operations
 * share matches_here, which keeps the entries whose parent folder and name fit the pattern.
 * Failures are reported through record_error, not by return value, so a test reads error_state()
 * after the call. run_command hands the command line to the first handler registered with
 * on_program for its first word.
 */
#include "tests/kit/recording_kit.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "names/name_pattern.h"
#include "names/trailing_blanks.h"

namespace torva::kit {

using names::matches_any;
using names::name_matches;
using names::same_name_ignoring_case;
using names::without_trailing_blanks;

namespace {

// One separator kind, no repeated or final separators, no "." folders.
std::string normalise(std::string_view path) {
  // Trailing blanks go first, then each character is appended with "/" made "\". Traced for
  // "a//./b/": "a", "a\", the second separator skipped, "a\.", the next separator removes the ".",
  // giving "a\", then "a\b", "a\b\", and the final separator is cut to give "a\b".
  std::string out;
  for (char c : without_trailing_blanks(path)) {
    if (c == '/') c = '\\';
    // Repeated separators collapse here, before the "." check, so "a\\.\b" and "a\.\b" both become
    // "a\b".
    if (c == '\\' && !out.empty() && out.back() == '\\') continue;
    // A "." part is dropped when the separator after it arrives, whether it stands alone at the
    // start ("./x" becomes "x") or follows a separator.
    if (c == '\\' && (out == "." || out.ends_with("\\."))) {
      out.pop_back();
      continue;
    }
    out += c;
  }
  // The size check keeps a lone "\" intact, so the top folder is not turned into an empty path,
  // which would name the current folder.
  if (out.size() > 1 && out.back() == '\\') out.pop_back();
  return out;
}

// The path with each ".." part taken back with the part before it; a ".."
// at the top stays where it is.
std::string without_parent_steps(std::string_view path) {
  // Parts are split at "\"; an empty part stands for a leading separator. Traced: "a\b\..\c"
  // pushes a and b, ".." pops b, then c, giving "a\c". A ".." is kept when nothing precedes it,
  // after the empty leading part, or after another kept "..", so "..\..\x" and "\..\x" stay as
  // they are.
  std::vector<std::string_view> parts;
  std::size_t pos = 0;
  // Using <= lets the last part after the final separator be read, and an empty path yields one
  // empty part, which joins back to "".
  while (pos <= path.size()) {
    std::size_t end = path.find('\\', pos);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(pos, end - pos);
    if (part == ".." && !parts.empty() && !parts.back().empty() && parts.back() != "..") {
      parts.pop_back();
    } else {
      parts.push_back(part);
    }
    // When the last separator has been read, end equals size and pos passes it, ending the loop.
    pos = end + 1;
  }
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '\\';
    out += parts[i];
  }
  return out;
}

// A drive in the second position counts even without a separator after it, so "C:x" is absolute
// and is not joined to the current folder.
bool is_absolute(std::string_view path) {
  return (!path.empty() && path[0] == '\\') || (path.size() >= 2 && path[1] == ':');
}

std::string_view parent_of(std::string_view path) {
  const auto cut = path.rfind('\\');
  return cut == std::string_view::npos ? std::string_view() : path.substr(0, cut);
}

std::string_view name_of(std::string_view path) {
  const auto cut = path.rfind('\\');
  return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// Only the last name part is checked for a dot, so "dir.x\prog" becomes "dir.x\prog.exe" while
// "prog.com" is kept as it is.
std::string with_extension(std::string_view program) {
  std::string name(program);
  if (name_of(name).find('.') == std::string_view::npos) name += ".exe";
  return name;
}

// Only spaces separate words here; tabs and quotes are not treated specially. "  velmo.EXE ABC"
// gives "velmo.EXE"; with no space after the word, npos as the count takes the rest.
std::string first_word(std::string_view command_line) {
  const auto start = command_line.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  const auto end = command_line.find(' ', start);
  return std::string(command_line.substr(start, end == std::string_view::npos ? end : end - start));
}

}  // namespace

// GoogleTest finds this function by argument-dependent lookup and uses it to print a Call in
// failure messages, for example copy_file("a", "b").
void PrintTo(const Call& call, std::ostream* out) {
  *out << call.op << '(';
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    *out << (i > 0 ? ", " : "") << '"' << call.args[i] << '"';
  }
  *out << ')';
}

// --- Kit operations ---

void RecordingKit::initialise() { record("initialise"); }

bool RecordingKit::open_root_window(std::string_view title) {
  record("open_root_window", {std::string(title)});
  // A failing open sets kErrorNoWindow and returns false; the title is recorded either way.
  if (root_window_fails_) record_error(kErrorNoWindow);
  return !root_window_fails_;
}

void RecordingKit::close_root_window() { record("close_root_window"); }

std::string RecordingKit::argument(int n) {
  record("argument", {std::to_string(n)});
  // Arguments are counted from 1, so n of 0, a negative n or one past the end gives an empty
  // string; the cast comes after the n < 1 test, so it never sees a negative value.
  if (n < 1 || static_cast<std::size_t>(n) > arguments_.size()) return {};
  return arguments_[static_cast<std::size_t>(n) - 1];
}

std::vector<std::string> RecordingKit::list_files(std::string_view pattern) {
  record("list_files", {std::string(pattern)});
  std::vector<std::string> names;
  for (int i : matches_here(pattern)) {
    // Only the last name part is returned, without its folder; hidden files and folders are left
    // out even when they match.
    if (!entries_[i].hidden && !entries_[i].folder) names.emplace_back(name_of(entries_[i].path));
  }
  return names;
}

void RecordingKit::copy_file(std::string_view from, std::string_view to) {
  record("copy_file", {std::string(from), std::string(to)});
  // Text that is identical apart from trailing blanks returns without any error. Two spellings of
  // the same file that differ in case or separators go on and end at kErrorSameFile below.
  if (without_trailing_blanks(from) == without_trailing_blanks(to)) return;
  const int source = find(resolve(from));
  const std::string target_path = resolve(to);
  const int target = find(target_path);
  // The checks run in a fixed order: a missing source or a missing target folder comes first, then
  // a folder at either end, then the same file. Each failure leaves the entries untouched.
  if (source < 0 || !folder_at(parent_of(target_path))) {
    record_error(kErrorNotFound);
  } else if (entries_[source].folder || (target >= 0 && entries_[target].folder)) {
    record_error(kErrorIsFolder);
  } else if (source == target) {
    record_error(kErrorSameFile);
  } else if (target >= 0) {
    // An existing target keeps its place in the search order and its spelling; only its content
    // changes.
    entries_[target].content = entries_[source].content;
  } else {
    // A new copy is appended as a visible file, last in the search order of its folder.
    entries_.push_back({target_path, false, false, entries_[source].content});
  }
}

void RecordingKit::copy_file(Path from, Path to) { copy_file(from.text, to.text); }

void RecordingKit::change_dir(std::string_view path) {
  record("change_dir", {std::string(path)});
  const std::string resolved = resolve(path);
  // An empty path would resolve to the current folder itself, so it is rejected here; after a
  // failure current_ stays as it was.
  if (without_trailing_blanks(path).empty() || !folder_at(resolved)) {
    record_error(kErrorNotFound);
    return;
  }
  // current_ keeps the caller's spelling ("run" even when the folder was added as "Run"); later
  // lookups ignore letter case, so both spellings work.
  current_ = resolved;
}

void RecordingKit::run_command(std::string_view command_line, unsigned flags) {
  record("run_command", {std::string(command_line), std::to_string(flags)});
  const std::string word = first_word(command_line);
  // A blank command line is recorded but sets no error.
  if (word.empty()) return;
  const std::string program = with_extension(word);
  // Handlers are tried in registration order and the first one whose name matches runs.
  for (const auto& [name, handler] : programs_) {
    if (same_name_ignoring_case(name, program)) {
      // The handler is copied because on_program called from inside it may reallocate programs_,
      // which would leave a reference to the element dangling during the call.
      const ProgramHandler run = handler;  // the handler may register programs
      run(*this, command_line);
      return;
    }
  }
  // With no handler, kErrorNotFound is set and the file system is not changed.
  record_error(kErrorNotFound);
}

void RecordingKit::delete_files(std::string_view pattern,
                                std::span<const std::string_view> spared) {
  // The recorded arguments are the pattern followed by each spared pattern, in the order given.
  std::vector<std::string> args{std::string(pattern)};
  args.insert(args.end(), spared.begin(), spared.end());
  record("delete_files", std::move(args));
  std::vector<int> doomed;
  for (int i : matches_here(pattern)) {
    // Spared patterns are tested against the bare name only. Unlike list_files, hidden files are
    // deleted too.
    if (!entries_[i].folder && !matches_any(spared, name_of(entries_[i].path))) {
      doomed.push_back(i);
    }
  }
  // The error is set whenever nothing is left to delete, including when every match was a folder
  // or spared.
  if (doomed.empty()) record_error(kErrorNotFound);
  // The indices come from matches_here in ascending order, so erasing from the back keeps the
  // indices not yet used valid.
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) entries_.erase(entries_.begin() + *it);
}

bool RecordingKit::file_exists(std::string_view name) {
  record("file_exists", {std::string(name)});
  if (without_trailing_blanks(name).empty()) return false;
  const int i = find(resolve(name));
  return i >= 0 && !entries_[i].folder;
}

std::vector<std::string> RecordingKit::entry_names() {
  record("entry_names");
  std::vector<std::string> names;
  for (int i : matches_here("*")) names.emplace_back(name_of(entries_[i].path));
  return names;
}

// The fake's files have no rights: none is read-only.
bool RecordingKit::read_only_file(std::string_view name) {
  record("read_only_file", {std::string(name)});
  return false;
}

void RecordingKit::rename_file(std::string_view from, std::string_view to, RenameMode mode) {
  record("rename_file", {std::string(from), std::string(to),
                         mode == RenameMode::kNeverReplace ? "never_replace" : "replace_file"});
  // An empty name on either side is recorded but does nothing and sets no error.
  if (without_trailing_blanks(from).empty() || without_trailing_blanks(to).empty()) return;
  const int source = find(resolve(from));
  if (source < 0) return record_error(kErrorNotFound);
  if (entries_[source].folder) return record_error(kErrorIsFolder);
  const std::string target_path = resolve(to);
  const int target = find(target_path);
  // When the target resolves to the source itself, as when only letter case changes, nothing is
  // erased and only the spelling changes below.
  if (target >= 0 && target != source) {
    // With kNeverReplace an existing target gives kErrorExists even when it is a folder; only
    // kReplaceFile reaches the folder check.
    if (mode == RenameMode::kNeverReplace) return record_error(kErrorExists);
    if (entries_[target].folder) return record_error(kErrorIsFolder);
    entries_.erase(entries_.begin() + target);
  }
  // Erasing an entry before the source shifts the source down by one. With the target at index 1
  // and the source at 3, the source is at 2 after the erase; with the target after it, the source
  // keeps its index and its place in the search order.
  const int moved = (target >= 0 && target < source) ? source - 1 : source;
  entries_[moved].path = target_path;
}

void RecordingKit::message_box(Icon icon, std::string_view text, std::string_view caption) {
  record("message_box", {icon == Icon::kExclamation ? "exclamation" : "information",
                         std::string(text), std::string(caption)});
}

void RecordingKit::trace_line(std::string_view line) { record("trace_line", {std::string(line)}); }

// --- Scripting and inspection ---

void RecordingKit::add_folder(std::string_view path) { add_folder_at(resolve(path)); }

void RecordingKit::add_file(std::string_view path, std::string_view content, bool hidden) {
  const std::string resolved = resolve(path);
  // Missing parents are added first, so they come before the file in the search order.
  add_folder_at(parent_of(resolved));
  for (Entry& entry : entries_) {
    // Only an entry with exactly this spelling is replaced; a name differing in case gets a new
    // entry of its own.
    if (entry.path == resolved) {
      entry = {resolved, false, hidden, std::string(content)};
      return;
    }
  }
  entries_.push_back({resolved, false, hidden, std::string(content)});
}

void RecordingKit::on_program(std::string_view name, ProgramHandler handler) {
  // The stored name has ".exe" added when it has no extension, so a handler registered as "VELMO"
  // matches a first word of "velmo.EXE".
  programs_.emplace_back(with_extension(name), std::move(handler));
}

bool RecordingKit::has_file(std::string_view path) const {
  const int i = find(resolve(path));
  return i >= 0 && !entries_[i].folder;
}

bool RecordingKit::has_folder(std::string_view path) const { return folder_at(resolve(path)); }

std::string RecordingKit::content(std::string_view path) const {
  const int i = find(resolve(path));
  return (i >= 0 && !entries_[i].folder) ? entries_[i].content : std::string();
}

std::vector<std::string> RecordingKit::files_in(std::string_view folder) const {
  const std::string resolved = resolve(folder);
  std::vector<std::string> names;
  for (const Entry& entry : entries_) {
    // The parent folder is compared ignoring case, and hidden files are included.
    if (!entry.folder && same_name_ignoring_case(parent_of(entry.path), resolved)) {
      names.emplace_back(name_of(entry.path));
    }
  }
  return names;
}

void RecordingKit::record(std::string op, std::vector<std::string> args) {
  calls_.push_back({std::move(op), std::move(args)});
}

std::string RecordingKit::resolve(std::string_view path) const {
  const std::string normalised = normalise(path);
  // A path that normalises to empty names the current folder.
  if (normalised.empty()) return current_;
  // While current_ is empty (the start folder), a relative path stays relative; an absolute one
  // ignores current_ entirely.
  if (is_absolute(normalised) || current_.empty()) return without_parent_steps(normalised);
  return without_parent_steps(current_ + '\\' + normalised);
}

void RecordingKit::add_folder_at(std::string_view resolved) {
  // The recursion stops at a folder that already exists or at the empty path, which folder_at
  // treats as present. Adding "a\b\c" to an empty system appends a, a\b and a\b\c in that order.
  if (folder_at(resolved)) return;
  add_folder_at(parent_of(resolved));
  entries_.push_back({std::string(resolved), true, false, {}});
}

bool RecordingKit::folder_at(std::string_view resolved) const {
  // The start folder has no entry of its own, so it is always present.
  if (resolved.empty()) return true;  // the start folder
  const int i = find(resolved);
  return i >= 0 && entries_[i].folder;
}

// An exact match returns at once even when a case-only match came earlier. With "report.qzk" at 0
// and "REPORT.QZK" at 1, "REPORT.QZK" gives 1 and "Report.qzk" gives 0.
int RecordingKit::find(std::string_view normalised) const {
  int folded = -1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].path == normalised) return static_cast<int>(i);
    if (folded < 0 && same_name_ignoring_case(entries_[i].path, normalised))
      folded = static_cast<int>(i);
  }
  return folded;
}

std::vector<int> RecordingKit::matches_here(std::string_view pattern) const {
  // A blank pattern matches nothing rather than resolving to the current folder itself.
  if (without_trailing_blanks(pattern).empty()) return {};
  const std::string resolved = resolve(pattern);
  const std::string_view folder = parent_of(resolved);
  const std::string_view name_pattern = name_of(resolved);
  std::vector<int> found;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const std::string_view path = entries_[i].path;
    // Folders and hidden files are included here; each caller decides which of them to skip.
    if (same_name_ignoring_case(parent_of(path), folder) &&
        name_matches(name_pattern, name_of(path))) {
      found.push_back(static_cast<int>(i));
    }
  }
  return found;
}

}  // namespace torva::kit
