// What the programs need of the operating system, one file per platform:
// start-up, the standard descriptors and signals, the command line as the
// system holds it, the locale's decimal separator, the program's name and
// standard output.
#ifndef PROCESS_PROCESS_LAYER_H_
#define PROCESS_PROCESS_LAYER_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace process {

/// Prepares the process before anything else runs: the floating-point unit
/// (floating_point.h) and, where the platform has them, a host's closed pipe or
/// full file turned into a failed write instead of a fatal signal, and the null
/// device put on each closed standard descriptor, so that nothing the run
/// opens (the port) can take one's place. A standard output missing at
/// start makes every write to it fail.
void start_up();

/// Puts the null device on each closed standard descriptor, where the
/// platform has such descriptors; true when standard output was closed.
/// A companion that opens a terminal calls it too.
bool fill_closed_standard_descriptors();

/// The whole command line where the system keeps it as one text (Windows),
/// the program's name first; none where the shell has already split it into
/// argv (POSIX).
std::optional<std::string> system_command_line();

/// An environment variable's value as UTF-8 text; nothing when it is not
/// set or is empty.
std::optional<std::string> environment_text(const char* variable);

/// The one-byte decimal separator of the user's locale, '.' when unknown.
char decimal_separator();

/// The program's file name without its directory.
std::string program_file_name(const char* argv0);

/// Whether standard output is a character device (console, terminal).
bool stdout_is_character_device();

/// The outcome of a write to standard output.
struct WriteResult {
  bool ok;
  uint32_t code;        // the error code when not ok
  bool is_system_code;  // true: a code of the output message table's kind
};

/// Writes all bytes to standard output.
WriteResult write_stdout(const char* data, size_t size);

}  // namespace process

#endif  // PROCESS_PROCESS_LAYER_H_
