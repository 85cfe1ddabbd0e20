// The session on Windows: the console's control events.
#include <windows.h>

#include "process/session.h"

namespace process::session {

namespace {

// Set by the console's control handler, which runs in a thread of its own.
volatile LONG stop_seen = 0;
HANDLE stop_event = nullptr;

BOOL WINAPI note_stop(DWORD control) {
  switch (control) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: break;
    default: return FALSE;
  }
  InterlockedExchange(&stop_seen, 1);
  if (stop_event != nullptr) SetEvent(stop_event);
  if (control == CTRL_C_EVENT || control == CTRL_BREAK_EVENT) return TRUE;
  // The system ends the process as soon as the handler returns from a
  // close, logoff or shutdown (or when its own few seconds are up): hold it
  // here, so that the program ends the reading, writes its summary and
  // leaves by its own exit, which ends this thread too.
  Sleep(INFINITE);
  return TRUE;
}

}  // namespace

// The console's events are all there is to note, whichever stops are
// asked for.
void start_up(Stops) {
  // NULL on failure: pauses then simply run their full length.
  stop_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(note_stop, TRUE);  // FALSE on failure
}

bool stop_requested() { return InterlockedCompareExchange(&stop_seen, 0, 0); }

void pause_ms(uint32_t ms) {
  if (stop_event == nullptr) {
    Sleep(ms);
    return;
  }
  // WAIT_OBJECT_0 when a request to stop came, WAIT_TIMEOUT after ms.
  WaitForSingleObject(stop_event, ms);
}

intptr_t stop_handle() {
  return stop_event == nullptr ? -1 : reinterpret_cast<intptr_t>(stop_event);
}

}  // namespace process::session
