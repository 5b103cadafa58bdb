#pragma once

#include <windows.h>

namespace torva::kit::win32 {

// Waits until the process has ended, returning as soon as it ends. Meanwhile
// repaint requests of the thread's windows are dispatched and every other
// message is taken from the queue and discarded.
void wait_for_end(HANDLE process);

}  // namespace torva::kit::win32
