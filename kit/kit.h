// The platform layer: every operation of the programs that touches the
// operating system, behind one interface. Implementations: kit/posix, which
// is Linux's (it reads /proc/self/cmdline and uses inotify), and kit/win32
// (chosen by CMake); the recording fake for tests is in tests/kit.
//
// Failures of these operations are not returned to the caller (the programs
// never look at them): each one records a code in the kit's error state,
// which tests may read and the programs never do.
//
// Every name and path that an operation takes loses its trailing blanks
// first. On Windows names and command lines are text in the process's ANSI
// code page, which the programs' manifest makes UTF-8 (Windows 10 version 1903
// and later; older versions keep the code page of the system's language, and
// a name outside it cannot be reached). On POSIX a name is any bytes.
//
// Names and paths. A name (a std::string_view parameter) is one entry of the
// current folder, byte for byte: a name that the program took from a listing
// or made from one, a fixed file name, a name pattern. It is never read as a
// path: a name that holds a folder separator ("/" on POSIX; "\", "/" or ":"
// on Windows, where no listed name holds one) denotes no entry, and an
// operation on it fails with kErrorNotFound. A path (a Path, and the folder
// of change_dir) is what the program composes from its arguments and fixed
// parts: the run folder, the staging targets in it and the install folder.
// On POSIX the kit reads a path in Windows form: backslashes stand for
// slashes, and a leading drive "C:" stands for the folder named by the
// environment variable TORVA_DRIVE_C (default: $HOME/.torva/c), so that
// "C:\TORVA\PROGS\VELMO.EXE" is $TORVA_DRIVE_C/TORVA/PROGS/VELMO.EXE.
//
// Names and each part of a path are matched without regard to letter case on
// both platforms, but by different rules. On Windows the file system decides
// which names denote one file, by its own rule (the volume's upper-case
// table): the kit hands a name to the system as it is, and a file that the
// system finds under another spelling keeps that spelling when it is
// replaced. On POSIX, whose file systems tell every spelling apart, the kit
// decides by the rule of names/letter_case.h: each character's simple
// uppercase form. The two rules can differ for the micro sign and the Greek
// mu (µ, μ), the final and the plain sigma (ς, σ), the dotless i (ı), the
// long s (ſ), the title-case digraphs (ǅ, ǈ, ǋ, ǲ) and letters beyond the
// Basic Multilingual Plane: names that one platform takes for one file may
// be two on the other (file_system_decides_letter_case below).
//
// A name pattern selects a file by its long name alone, on both platforms by
// the pattern rule of names/name_pattern.h. On Windows that rule filters what
// the system's folder search finds, since the search also matches the 8.3
// short name that Windows keeps for a long name ("*.err" would find
// "model.errata" as "MODEL~1.ERR"); a short name never selects a file. On
// POSIX a name that begins with "." is hidden.
//
// Paths longer than the platform takes (259 characters on Win32, the
// system's own limits on POSIX) make the operation fail with kErrorNameTooLong.
#pragma once

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torva::kit {

// Bits of the flag value of run_command.
inline constexpr unsigned kConsoleHidden = 1;  // the program's console window is hidden
inline constexpr unsigned kWaitForEnd = 2;     // return only after the program has ended

// A path in Windows form that the program composed (see above), as opposed to
// a name of the current folder.
struct Path {
  std::string_view text;
};

enum class Icon { kExclamation = 3, kInformation = 4 };

enum class RenameMode {
  kNeverReplace,  // a file or folder of the new name exists: nothing changes
  kReplaceFile,   // an existing FILE of the new name is replaced; a folder still blocks
};

// Codes of the error state. A failure of the same kind records the same code
// on both platforms.
inline constexpr int kErrorNone = 0;
inline constexpr int kErrorNotFound = 1;      // no such file, folder or program; no match
inline constexpr int kErrorExists = 2;        // the new name is taken already
inline constexpr int kErrorAccessDenied = 3;  // the system refused (read-only, in use, rights)
inline constexpr int kErrorIsFolder = 4;      // a folder where a file is needed
inline constexpr int kErrorNameTooLong = 5;   // a path longer than the platform takes
inline constexpr int kErrorSameFile = 6;      // copy source and target are one file
inline constexpr int kErrorCannotStart = 7;   // the program exists but cannot be run
inline constexpr int kErrorNoWindow = 8;      // the root window could not be created
inline constexpr int kErrorOther = 99;        // any other failure the system reports

class Kit {
 public:
  virtual ~Kit() = default;

  // Start-up, once per process; later calls do nothing.
  virtual void initialise() = 0;
  // Creates the hidden root window with this caption (trailing blanks
  // removed); it is never shown. Returns false when it cannot be created; the
  // kit has then shown its own error box, and the caller ends with exit
  // status 0. On POSIX there is no window: true, nothing happens.
  virtual bool open_root_window(std::string_view title) = 0;
  // Destroys the root window, if there is one.
  virtual void close_root_window() = 0;

  // Argument n (n >= 1) of the process's command line, whole; empty when
  // there is no such argument. Win32 splits the process command line: only
  // blanks separate words; a word that begins with a double quote runs to the
  // next double quote, blanks included, takes neither quote and the character
  // after the closing quote is passed over; a word beginning with two double
  // quotes, or a lone double quote before the end of the line, is no word.
  // POSIX returns the process's arguments as the system gave them to main.
  virtual std::string argument(int n) = 0;

  // The plain files of the current folder whose names match the name pattern
  // ('*' any run, '?' one character, letter case ignored; a pattern ending in
  // ".*" also matches names without a dot; the long name alone, see above),
  // hidden entries and folders left out, in the platform's search order (not
  // sorted). No match, or a folder
  // that cannot be searched, gives an empty list.
  virtual std::vector<std::string> list_files(std::string_view pattern) = 0;

  // Copies a file of the current folder to another name there, replacing a
  // target file of that name (in whatever letter case it exists). A copy
  // whose source and target are the same text does nothing; one whose source
  // and target denote the same file by two spellings changes nothing and
  // records kErrorSameFile. A failed copy leaves the target as it was.
  virtual void copy_file(std::string_view from, std::string_view to) = 0;
  // The same for two paths.
  virtual void copy_file(Path from, Path to) = 0;
  // Makes the path the current folder; on failure the current folder stays.
  virtual void change_dir(std::string_view path) = 0;
  // Starts the program named by the first word of the command line (never
  // through a shell) in a console of its own, with the current folder and
  // environment and no open handle of the caller; ".exe" is added to that
  // word when it has no extension. A first word with a folder part is a
  // path; a bare one is sought in the folder of the running program file
  // first, then in the current folder, then in the system's folders and the
  // search path. The other words reach the program as they are: the kit
  // reads none of them as a name or a path. A hidden console on POSIX means
  // the program's standard streams are the null device; a shown one shares
  // the caller's. Waits for its end when flags hold kWaitForEnd. A blank
  // command does nothing; a program that cannot be started makes the call
  // return at once. The exit status is not passed on.
  virtual void run_command(std::string_view command_line, unsigned flags) = 0;
  // Deletes every file of the current folder that matches the pattern or
  // name (hidden files included, folders never), except the files whose
  // names also match one of the `spared` name patterns, matched as in
  // list_files. A file that cannot be deleted stays and records an error; the
  // other matches are still deleted. No file to delete (no match, or spared
  // ones alone) records kErrorNotFound.
  virtual void delete_files(std::string_view pattern,
                            std::span<const std::string_view> spared = {}) = 0;
  // True only when a file (not a folder) of that name exists; letter case
  // ignored; a blank name gives false.
  virtual bool file_exists(std::string_view name) = 0;
  // Gives a file a new name. Nothing changes (and an error is recorded) when
  // the old file is missing or, in the mode's terms, the new name is taken; a
  // blank old or new name does nothing.
  virtual void rename_file(std::string_view from, std::string_view to, RenameMode mode) = 0;
  // The names of every entry of the current folder, files, folders and
  // hidden entries alike ("." and ".." left out), in the platform's search
  // order; empty when the folder cannot be read.
  virtual std::vector<std::string> entry_names() = 0;
  // True when a file (not a folder) of that name exists and may only be
  // read: the read-only attribute on Win32; on POSIX a file that this
  // process may not write by its rights, or one on a read-only file system.
  // A file that another program holds open is not read-only.
  virtual bool read_only_file(std::string_view name) = 0;
  // A modal box with one OK button, owned by no window, trailing blanks
  // removed from text and caption; returns when it is answered. On POSIX the
  // text goes to standard error, and the call waits for Enter only when
  // standard input is a terminal.
  virtual void message_box(Icon icon, std::string_view text, std::string_view caption) = 0;

  // Appends one line and CR LF to the trace file, handed straight to the
  // system. The file ("debug", else "debug.txt", else "debug.dat" in the
  // current folder) is created, replacing an earlier one, at the first line
  // of the process and stays open for reading by others until the kit is
  // destroyed; when none can be created every line is dropped.
  virtual void trace_line(std::string_view line) = 0;

  // The window kit error state: the code of the last failure, 0 for none.
  int error_state() const { return error_state_; }

  // Helper threads of the program (reading ahead) hold descriptors and
  // memory of their own. While a relief is set, an open that the program
  // needs and that fails for want of them calls it; when the relief returns
  // true it has freed what the helpers held, and the open is tried again, so
  // that the program fails only where it would without them. The kit's own
  // opens (the trace file, the reading of a folder) do so; callers that open
  // files themselves ask relieve_shortage. Set, used and cleared on the
  // program's main thread; nullptr clears it.
  void set_shortage_relief(std::function<bool()> relief) { shortage_relief_ = std::move(relief); }
  // True when `error`, the errno value of a failed open, is a shortage
  // (is_shortage) and the relief freed something: the open is to be tried
  // again.
  bool relieve_shortage(int error) {
    return is_shortage(error) && shortage_relief_ && shortage_relief_();
  }
  // Too many open files, in the process or the system, or too little memory.
  static bool is_shortage(int error) {
    return error == EMFILE || error == ENFILE || error == ENOMEM;
  }

 protected:
  void record_error(int code) { error_state_ = code; }

 private:
  int error_state_ = 0;
  std::function<bool()> shortage_relief_;
};

// The kit of the platform this program was built for. One per process.
std::unique_ptr<Kit> make_platform_kit();

// True where the file system decides which names denote one file (Windows):
// a file is opened by the name wanted, and the system finds an existing one
// under another spelling by its own rule. False where the program must find
// that spelling itself, by the rule of names/letter_case.h (POSIX).
bool file_system_decides_letter_case();

// The path that std::filesystem takes for a name as the kit takes it. (On
// Windows std::filesystem reads a name of chars byte by byte, whatever the
// process's code page.)
std::filesystem::path file_path(std::string_view name);

// A name in a field of `width` characters: cut to its first `width`
// characters, or padded with blanks to that many (names/name_field.h).
// Characters are whole UTF-8 characters (on POSIX, and on Windows when the
// process's ANSI code page is UTF-8), or bytes (on Windows in any other code
// page, whose characters take a byte each).
std::string name_field(std::string_view name, std::size_t width);

}  // namespace torva::kit
