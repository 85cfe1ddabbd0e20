// The probe's session on Windows.
#include <windows.h>

#include "probe/session.h"

namespace probe::session {

namespace {

// Set by the console's control handler, which runs in a thread of its own.
volatile LONG interrupt_seen = 0;
HANDLE interrupt_event = nullptr;

BOOL WINAPI note_interrupt(DWORD control) {
  if (control != CTRL_C_EVENT && control != CTRL_BREAK_EVENT) return FALSE;
  InterlockedExchange(&interrupt_seen, 1);
  if (interrupt_event != nullptr) SetEvent(interrupt_event);
  return TRUE;
}

}  // namespace

void start_up() {
  // NULL on failure: pauses then simply run their full length.
  interrupt_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(note_interrupt, TRUE);  // FALSE on failure
}

bool interrupted() { return InterlockedCompareExchange(&interrupt_seen, 0, 0); }

void pause_ms(uint32_t ms) {
  if (interrupt_event == nullptr) {
    Sleep(ms);
    return;
  }
  // WAIT_OBJECT_0 when Ctrl-C came, WAIT_TIMEOUT after ms.
  WaitForSingleObject(interrupt_event, ms);
}

}  // namespace probe::session
