// Text for a person on standard output and standard error, one file per
// platform: UTF-8 bytes to a file or a pipe, UTF-16 to a Windows console so
// that accents show whatever its code page, ASCII (text/ascii.h) to a POSIX
// terminal whose locale is not a UTF-8 one.
#ifndef TEXT_CONSOLE_H_
#define TEXT_CONSOLE_H_

#include <string_view>

namespace text {

/// Writes UTF-8 text to standard output; false when the write failed
/// (always, when standard output was closed at start).
bool write_out(std::string_view text);

/// Whether a write to standard output has failed.
bool output_lost();

/// Writes UTF-8 text to standard error.
void write_err(std::string_view text);

/// Standard output when it is a terminal a person watches: whether it is
/// one, whether it shows the block characters ▁ to █, and its width in
/// columns (0 when the terminal does not say).
struct OutTerminal {
  bool terminal = false;
  bool blocks = false;
  int columns = 0;
};

/// Asks the system, each time (a window may be resized meanwhile).
OutTerminal out_terminal();

/// Whether a terminal shows the block characters: always a Windows console,
/// which takes UTF-16; elsewhere when the locale that the environment names
/// for characters (LC_ALL, else LC_CTYPE, else LANG) is a UTF-8 one.
bool shows_blocks(bool windows_console, const char* lc_all,
                  const char* lc_ctype, const char* lang);

}  // namespace text

#endif  // TEXT_CONSOLE_H_
