// The probe's terminal on Windows.
#include <windows.h>

#include "driver/command_line.h"
#include "probe/console.h"
#include "text/encoding.h"

namespace probe::console {

using text::Language;
using text::utf16_from_utf8;
using text::utf8_from_utf16;

namespace {

// Set by the console's control handler, which runs in a thread of its own.
volatile LONG interrupt_seen = 0;
HANDLE interrupt_event = nullptr;
bool output_failed = false;

BOOL WINAPI note_interrupt(DWORD control) {
  if (control != CTRL_C_EVENT && control != CTRL_BREAK_EVENT) return FALSE;
  InterlockedExchange(&interrupt_seen, 1);
  if (interrupt_event != nullptr) SetEvent(interrupt_event);
  return TRUE;
}

bool write_handle(DWORD which, std::string_view text) {
  // GetStdHandle gives INVALID_HANDLE_VALUE or NULL when there is none.
  const HANDLE out = GetStdHandle(which);
  if (out == INVALID_HANDLE_VALUE || out == nullptr) return false;
  DWORD mode = 0;
  // GetConsoleMode fails (FALSE) for anything that is not a console: a
  // file or a pipe gets the UTF-8 bytes, a console UTF-16 so that accents
  // show whatever its code page.
  if (GetConsoleMode(out, &mode)) {
    const std::u16string wide = utf16_from_utf8(text);
    size_t done = 0;
    while (done < wide.size()) {
      DWORD written = 0;
      // FALSE on failure.
      if (!WriteConsoleW(out, wide.data() + done,
                         static_cast<DWORD>(wide.size() - done), &written,
                         nullptr) ||
          written == 0) {
        return false;
      }
      done += written;
    }
    return true;
  }
  while (!text.empty()) {
    DWORD written = 0;
    // FALSE on failure, the reason in GetLastError.
    if (!WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written,
                   nullptr) ||
        written == 0) {
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

}  // namespace

void start_up() {
  // NULL on failure: pauses then simply run their full length.
  interrupt_event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  SetConsoleCtrlHandler(note_interrupt, TRUE);  // FALSE on failure
}

std::vector<std::string> arguments(int, char**) {
  // The wide command line, so that a path with accents survives, cut by
  // the driver's rules; GetCommandLineW never fails.
  const auto* line = reinterpret_cast<const char16_t*>(GetCommandLineW());
  std::vector<std::string> args =
      driver::split_command_line(utf8_from_utf16(line ? line : u""));
  if (!args.empty()) args.erase(args.begin());
  return args;
}

bool write_out(std::string_view text) {
  const bool written = write_handle(STD_OUTPUT_HANDLE, text);
  if (!written) output_failed = true;
  return written;
}

bool output_lost() { return output_failed; }

void write_err(std::string_view text) { write_handle(STD_ERROR_HANDLE, text); }

Language user_language() {
  // The user's display language, not the locale of formats.
  const LANGID language = GetUserDefaultUILanguage();
  return PRIMARYLANGID(language) == LANG_FRENCH ? Language::fr : Language::en;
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

}  // namespace probe::console
