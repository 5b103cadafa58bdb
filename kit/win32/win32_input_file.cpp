#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "kit/input_file.h"

namespace torva::kit {

namespace {

// 100 ns units between 1601-01-01 (Win32's epoch) and 1970-01-01.
constexpr std::int64_t kEpochDifference = 116'444'736'000'000'000;

std::int64_t nanoseconds(std::int64_t file_time) { return (file_time - kEpochDifference) * 100; }

std::int64_t nanoseconds(const FILETIME& time) {
  return nanoseconds(static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime));
}

HANDLE as_handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// The errno value that the C library of Windows gives for the Win32 error,
// so that a file that cannot be opened is reported as fopen reported it.
int errno_from_win32(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_NETWORK_ACCESS_DENIED:
    case ERROR_CANNOT_MAKE:
    case ERROR_CURRENT_DIRECTORY:
      return EACCES;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    default:
      return EINVAL;
  }
}

}  // namespace

std::int64_t clock_now() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return nanoseconds(now);
}

InputFile InputFile::open(const std::string& name, Open how) {
  InputFile file;
  // fopen "rb" shares the file for reading and writing. Out of the way it
  // is shared for deletion and renaming too.
  DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
  if (how == Open::kOutOfTheWay) sharing |= FILE_SHARE_DELETE;
  const HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    file.error_ = errno_from_win32(GetLastError());
    return file;
  }
  file.handle_ = reinterpret_cast<std::intptr_t>(handle);
  if (how == Open::kOutOfTheWay && GetFileType(handle) != FILE_TYPE_DISK) {
    file = InputFile();
    file.error_ = EINVAL;
  }
  return file;
}

void InputFile::close() {
  if (is_open()) CloseHandle(as_handle(handle_));
  handle_ = kNoHandle;
}

std::size_t InputFile::read(std::span<char> buffer) {
  if (!is_open() || buffer.empty()) return 0;
  const DWORD wanted =
      static_cast<DWORD>(std::min<std::size_t>(buffer.size(), std::size_t{1} << 30));
  DWORD got = 0;
  if (!ReadFile(as_handle(handle_), buffer.data(), wanted, &got, nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF || error == ERROR_BROKEN_PIPE) return 0;
    error_ = error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION ? EACCES : EIO;
    return 0;
  }
  return got;
}

std::optional<FileStamp> InputFile::stamp() const {
  BY_HANDLE_FILE_INFORMATION info;
  FILE_BASIC_INFO basic;
  if (!is_open() || !GetFileInformationByHandle(as_handle(handle_), &info) ||
      !GetFileInformationByHandleEx(as_handle(handle_), FileBasicInfo, &basic, sizeof basic)) {
    return std::nullopt;
  }
  return FileStamp{info.dwVolumeSerialNumber,
                   (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
                   (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow,
                   nanoseconds(basic.LastWriteTime.QuadPart),
                   nanoseconds(basic.ChangeTime.QuadPart)};
}

}  // namespace torva::kit
