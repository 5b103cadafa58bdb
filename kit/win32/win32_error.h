#pragma once

#include <windows.h>

namespace torva::kit::win32 {

// The kit error code (kit.h) for a Win32 error code from GetLastError(). The
// one place where the Win32 kit translates a system error.
int error_from_win32(DWORD err);

// The errno value that the C library of Windows gives for the Win32 error,
// so that a file that cannot be opened is reported as fopen reported it.
int errno_from_win32(DWORD error);

// The same for the calling thread's last error.
inline int last_error() { return error_from_win32(GetLastError()); }

}  // namespace torva::kit::win32
