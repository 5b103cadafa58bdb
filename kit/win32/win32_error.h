#pragma once

#include <windows.h>

namespace torva::kit::win32 {

// The kit error code (kit.h) for a Win32 error code from GetLastError(). The
// one place where the Win32 kit translates a system error.
int error_from_win32(DWORD err);

// The same for the calling thread's last error.
inline int last_error() { return error_from_win32(GetLastError()); }

}  // namespace torva::kit::win32
