// Reading a file from its start, and the stamp that tells one state of a
// file from another. Free-standing: no part of the Kit interface, one
// implementation per platform (kit/posix, kit/win32), chosen by CMake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace torva::kit {

// What the system tells about one state of an open file. Two stamps of one
// file are equal only when nothing in it changed in between, as far as the
// system's clock can tell (see settled_before).
struct FileStamp {
  std::uint64_t volume = 0;  // st_dev; the volume serial number on Win32
  std::uint64_t file = 0;    // st_ino; the file index on Win32
  std::uint64_t size = 0;
  std::int64_t written = 0;  // last write of the content, ns since 1970
  // Last change of the content or of what the system keeps about the file
  // (rights, times, names): st_ctim; ChangeTime on Win32. Setting the time
  // of writing back changes it too.
  std::int64_t changed = 0;
  bool operator==(const FileStamp&) const = default;
};

// The system's clock, in the unit and from the epoch of the stamps' times.
std::int64_t clock_now();

// True when both times of the stamp are so much older than `time` (a
// reading of clock_now) that every change of the file at or after `time`
// gives it a later time of change, whatever the file system's granularity.
// A file changed just before `time` can change again within the same tick of
// the file system's clock and keep its stamp: git calls such index entries
// "racily clean". The system stamps a change with a coarse clock (the
// kernel's tick; about 16 ms on Windows), cut to the file system's
// granularity: nanoseconds or 100 ns on today's file systems, 10 ms on
// exFAT, 1 s on some, 2 s for the time of writing on FAT. Times whose
// fraction of a second is 0 may come from a file system of 1 or 2 s. So a
// time is old enough when it lies more than its possible granularity (the
// largest unit that divides its fraction of a second; 2 s for whole
// seconds) and a tick (50 ms, to spare) before `time`.
// This holds while the clock runs forward and the file's times come from
// this machine's clock (a network file system stamps with its server's);
// a change through a shared memory mapping shows in the times only later.
bool settled_before(const FileStamp& stamp, std::int64_t time);

// A file open for reading from its start, closed with the object.
class InputFile {
 public:
  enum class Open {
    // As the C library's fopen(name, "rb") opens it: read access only,
    // never created; on Win32 shared for reading and writing, not deletion.
    kLikeFopen,
    // Out of others' way: a plain file alone (a named pipe is never waited
    // for); on Win32 also shared for deletion and renaming.
    kOutOfTheWay,
  };

  InputFile() = default;
  // Opens the file by its name, byte for byte (no trailing blanks removed,
  // no path form translated). is_open() tells whether it worked.
  static InputFile open(const std::string& name, Open how);
  InputFile(InputFile&& other) noexcept;
  InputFile& operator=(InputFile&& other) noexcept;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  bool is_open() const { return handle_ != kNoHandle; }
  // The errno value of the last failure (open or read); 0 for none. Win32
  // errors are given as the C library of Windows gives them (a sharing
  // violation is EACCES, a missing file ENOENT).
  int error() const { return error_; }
  // Reads up to buffer.size() bytes, going on after interruptions; the
  // number read, 0 at the end of the file or on a failure (error() says).
  std::size_t read(std::span<char> buffer);
  // The stamp of the open file, from its handle; none when the system does
  // not give it.
  std::optional<FileStamp> stamp() const;

 private:
  static constexpr std::intptr_t kNoHandle = -1;  // INVALID_HANDLE_VALUE on Win32
  // Closes the file, if open (per platform).
  void close();

  std::intptr_t handle_ = kNoHandle;  // file descriptor; HANDLE on Win32
  int error_ = 0;
};

}  // namespace torva::kit
