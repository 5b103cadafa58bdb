/*
 * Translates Win32 error codes in two tables: error_from_win32 gives the kit's own error codes and
 * errno_from_win32 gives errno values. Any code not listed falls to kErrorOther or EINVAL
 * respectively.
 */
#include "kit/win32/win32_error.h"

#include <cerrno>

#include "kit/kit.h"

namespace torva::kit::win32 {

int error_from_win32(DWORD err) {
  switch (err) {
    case ERROR_SUCCESS:
      return kErrorNone;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    // A search that found no more files counts as not found.
    case ERROR_NO_MORE_FILES:
      return kErrorNotFound;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
    case ERROR_DIR_NOT_EMPTY:
      return kErrorExists;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return kErrorAccessDenied;
    case ERROR_DIRECTORY:
      return kErrorIsFolder;
    case ERROR_FILENAME_EXCED_RANGE:
    // A buffer overflow is reported as a name too long.
    case ERROR_BUFFER_OVERFLOW:
      return kErrorNameTooLong;
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_EXE_MACHINE_TYPE_MISMATCH:
    case ERROR_EXE_MARKED_INVALID:
      return kErrorCannotStart;
    default:
      return kErrorOther;
  }
}

int errno_from_win32(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
    // Here a name too long gives ENOENT, whereas error_from_win32 gives kErrorNameTooLong for it.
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
    case ERROR_NO_SYSTEM_RESOURCES:
      return ENOMEM;
    default:
      // Any unlisted code, ERROR_SUCCESS included, gives EINVAL.
      return EINVAL;
  }
}

}  // namespace torva::kit::win32
