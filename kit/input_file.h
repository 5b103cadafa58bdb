// Reading a file from its start. Free-standing: no part of the Kit
// interface, one implementation per platform (kit/posix, kit/win32), chosen
// by CMake.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace torva::kit {

// A file open for reading from its start, closed with the object.
class InputFile {
 public:
  enum class Open {
    // As the C library's fopen(name, "rb") opens it: read access only,
    // never created; on Win32 shared for reading and writing, not deletion.
    kLikeFopen,
    // A plain file alone. The entry's type is learnt from a handle that
    // cannot read (O_PATH on Linux; no access rights on Win32), and only a
    // plain file is then opened for reading, from that handle: a named pipe
    // or a device is never opened (EINVAL), so no writer waiting at a pipe
    // is let go. On Win32 also shared for deletion and renaming.
    kPlainFileOnly,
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
  // The errno value of the last failure (open, read or rewind); 0 for none.
  // Win32 errors are given as the C library of Windows gives them (a sharing
  // violation is EACCES, a missing file ENOENT, too many open files EMFILE).
  int error() const { return error_; }
  // Reads up to buffer.size() bytes, going on after interruptions; the
  // number read, 0 at the end of the file or on a failure (error() says).
  // After a failure every read gives 0.
  std::size_t read(std::span<char> buffer);
  // Goes back to the start of a plain file, clearing a failure, so that the
  // reads give the file's bytes from its first as they are then. False for
  // a file of another kind (a pipe, a device), which is left as it is, and
  // for a plain file that cannot be positioned, which then reads as failed.
  bool rewind();

 private:
  static constexpr std::intptr_t kNoHandle = -1;  // INVALID_HANDLE_VALUE on Win32
  // Closes the file, if open (per platform).
  void close();

  std::intptr_t handle_ = kNoHandle;  // file descriptor; HANDLE on Win32
  int error_ = 0;
};

}  // namespace torva::kit
