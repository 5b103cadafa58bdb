/*
 * Waits on one process handle while keeping the thread's windows repainted.
 */
#include "kit/win32/win32_process.h"

namespace torva::kit::win32 {

void wait_for_end(HANDLE process) {
  while (true) {
    const DWORD woke = MsgWaitForMultipleObjectsEx(1, &process, INFINITE, QS_PAINT | QS_ALLINPUT,
                                                   MWMO_INPUTAVAILABLE);
    // This result means input has arrived: the queue is drained and the wait begins again.
    if (woke == WAIT_OBJECT_0 + 1) {
      MSG message;
      while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_PAINT) DispatchMessageA(&message);
      }
      continue;
    }
    // Any other result, such as a failed wait, falls back to a plain wait.
    if (woke != WAIT_OBJECT_0) WaitForSingleObject(process, INFINITE);
    return;
  }
}

}  // namespace torva::kit::win32
