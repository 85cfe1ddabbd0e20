// Text for a person on standard output and standard error, one file per
// platform: UTF-8 bytes to a file or a pipe, UTF-16 to a Windows console so
// that accents show whatever its code page.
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

}  // namespace text

#endif  // TEXT_CONSOLE_H_
