// Text out on Windows: UTF-16 to a console, the UTF-8 bytes elsewhere.
#include <windows.h>

#include "text/console.h"
#include "text/wide.h"

namespace text {
namespace {

bool output_failed = false;

bool write_handle(DWORD which, std::string_view text) {
  // GetStdHandle gives INVALID_HANDLE_VALUE or NULL when there is none.
  const HANDLE out = GetStdHandle(which);
  if (out == INVALID_HANDLE_VALUE || out == nullptr) return false;
  DWORD mode = 0;
  // GetConsoleMode fails (FALSE) for anything that is not a console.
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

bool write_out(std::string_view text) {
  const bool written = write_handle(STD_OUTPUT_HANDLE, text);
  if (!written) output_failed = true;
  return written;
}

bool output_lost() { return output_failed; }

void write_err(std::string_view text) { write_handle(STD_ERROR_HANDLE, text); }

OutTerminal out_terminal() {
  OutTerminal out;
  // INVALID_HANDLE_VALUE or NULL when there is none.
  const HANDLE handle = GetStdHandle(STD_OUTPUT_HANDLE);
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr) return out;
  DWORD mode = 0;
  // FALSE for anything that is not a console: a file, a pipe.
  out.terminal = GetConsoleMode(handle, &mode) != FALSE;
  if (!out.terminal) return out;
  out.blocks = shows_blocks(true, nullptr, nullptr, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info = {};
  // FALSE on failure: the width stays unknown.
  if (GetConsoleScreenBufferInfo(handle, &info)) {
    out.columns = info.srWindow.Right - info.srWindow.Left + 1;
  }
  return out;
}

}  // namespace text
