// Fault injection for the end-to-end tests: what a folder holds before and
// after a run, and the platform's ways of getting in a
// program's way (a named pipe on POSIX, a file held open on Windows).
#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace torva::e2e {

namespace fs = std::filesystem;

// Everything under the folder, by path relative to it (UTF-8): a plain
// file's content, "<folder>" for a folder, "-> target" for a symbolic link
// (never followed), "<other>" for anything else (a named pipe is never
// opened). Entries under `left_out` are left out.
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot snapshot(const fs::path& folder, const fs::path& left_out = {});
// What sets the snapshot `got` apart from `expected`, one line per entry
// missing, unexpected or different; empty when they are the same.
std::string snapshot_difference(const FolderSnapshot& got, const FolderSnapshot& expected);

// The first six characters of a file name (UTF-8), as a driver that cuts a
// listed name sees them: whole characters on both platforms.
std::string first_six_characters(std::string_view utf8_name);

// The standard error text of a program, with Windows line ends made "\n".
std::string diagnostics_text(const fs::path& stderr_file);

#ifdef _WIN32
// Holds a file open and shares it with no other opener, as a program that
// keeps a file to itself does, until the object ends.
class ExclusiveHold {
 public:
  explicit ExclusiveHold(const fs::path& path);
  ~ExclusiveHold();
  ExclusiveHold(const ExclusiveHold&) = delete;
  ExclusiveHold& operator=(const ExclusiveHold&) = delete;

  bool held() const { return handle_ != nullptr; }

 private:
  void* handle_ = nullptr;
};
#else
// Makes a named pipe at `path` without opening it; true when made. A
// program that opens it for writing waits there until a reader opens it: a
// pipe made where a program writes a report holds the program at that point
// until the test lets it go on.
bool make_pipe(const fs::path& path);

// The named pipe at `path`, opened for reading without waiting for a writer
// (a writer that waits at its open goes on at once).
class PipeReader {
 public:
  explicit PipeReader(const fs::path& path);
  ~PipeReader();
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  bool open() const { return fd_ >= 0; }
  // Waits at most `limit` until there is something to read; true then.
  bool wait_for_data(std::chrono::milliseconds limit) const;
  // Everything written so far; the whole text once every writer has ended.
  std::string read_available() const;

 private:
  int fd_ = -1;
};
#endif

}  // namespace torva::e2e
