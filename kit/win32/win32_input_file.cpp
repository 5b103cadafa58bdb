#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "kit/input_file.h"
#include "kit/win32/win32_error.h"

namespace torva::kit {

namespace {

HANDLE as_handle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// A plain file, opened for reading from a handle that has no access to the
// file's content: a device is never opened for reading.
HANDLE open_plain_file(const std::string& name, DWORD sharing) {
  const HANDLE probe =
      CreateFileA(name.c_str(), 0, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return probe;
  BY_HANDLE_FILE_INFORMATION info;
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (GetFileType(probe) != FILE_TYPE_DISK || !GetFileInformationByHandle(probe, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
  } else {
    handle = ReOpenFile(probe, GENERIC_READ, sharing, 0);
  }
  const DWORD error = GetLastError();
  CloseHandle(probe);
  SetLastError(error);
  return handle;
}

}  // namespace

InputFile InputFile::open(const std::string& name, Open how) {
  InputFile file;
  // fopen "rb" shares the file for reading and writing. A plain file alone
  // is shared for deletion and renaming too.
  DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
  if (how == Open::kPlainFileOnly) sharing |= FILE_SHARE_DELETE;
  const HANDLE handle = how == Open::kPlainFileOnly
                            ? open_plain_file(name, sharing)
                            : CreateFileA(name.c_str(), GENERIC_READ, sharing, nullptr,
                                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    file.error_ = win32::errno_from_win32(GetLastError());
    return file;
  }
  file.handle_ = reinterpret_cast<std::intptr_t>(handle);
  return file;
}

void InputFile::close() {
  if (is_open()) CloseHandle(as_handle(handle_));
  handle_ = kNoHandle;
}

std::size_t InputFile::read(std::span<char> buffer) {
  if (!is_open() || buffer.empty() || error_ != 0) return 0;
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

// Positioning is defined for disk files alone.
bool InputFile::rewind() {
  if (!is_open() || GetFileType(as_handle(handle_)) != FILE_TYPE_DISK) return false;
  const LARGE_INTEGER start{};
  if (!SetFilePointerEx(as_handle(handle_), start, nullptr, FILE_BEGIN)) {
    error_ = EIO;
    return false;
  }
  error_ = 0;
  return true;
}

}  // namespace torva::kit
