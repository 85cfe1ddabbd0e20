// The probe's terminal, one file per platform: UTF-8 text out (UTF-16 to
// a Windows console), the user's language, Ctrl-C, pauses.
#ifndef PROBE_CONSOLE_H_
#define PROBE_CONSOLE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/language.h"

namespace probe::console {

/// After the driver's process start-up: Ctrl-C is noted for interrupted()
/// instead of ending the process.
void start_up();

/// The arguments after the program's name, in UTF-8.
std::vector<std::string> arguments(int argc, char** argv);

/// Writes UTF-8 text to standard output; false when the write failed
/// (always, when standard output was closed at start).
bool write_out(std::string_view text);
/// Whether a write to standard output has failed.
bool output_lost();
/// Writes UTF-8 text to standard error.
void write_err(std::string_view text);

/// French or English, as the user's settings say.
text::Language user_language();

/// Whether Ctrl-C (SIGINT) has come.
bool interrupted();

/// Waits ms milliseconds, or less when Ctrl-C comes.
void pause_ms(uint32_t ms);

}  // namespace probe::console

#endif  // PROBE_CONSOLE_H_
