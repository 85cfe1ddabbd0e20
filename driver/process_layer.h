// What the front end needs of the operating system, one file per platform:
// the command line, the locale's decimal separator, the program's name,
// standard output and the floating-point unit.
#ifndef DRIVER_PROCESS_LAYER_H_
#define DRIVER_PROCESS_LAYER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace driver::process {

/// Prepares the process before anything else runs: the floating-point unit
/// (below) and, where the platform has them, a host's closed pipe or full
/// file turned into a failed write instead of a fatal signal, and the null
/// device put on each closed standard descriptor, so that nothing the run
/// opens (the port) can take one's place. A standard output missing at
/// start makes every write to it fail.
void start_up();

/// Puts the null device on each closed standard descriptor, where the
/// platform has such descriptors; true when standard output was closed.
/// A companion that opens a terminal calls it too.
bool fill_closed_standard_descriptors();

/// Puts the x87 unit in 64-bit precision with round-to-nearest, so that
/// long double arithmetic has its full significand whatever the loader did.
void init_floating_point();

/// The x87 control word, for the checks of the floating-point set-up.
uint16_t x87_control_word();

/// The command words after the program's name.
std::vector<std::string> command_words(int argc, const char* const* argv);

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

}  // namespace driver::process

#endif  // DRIVER_PROCESS_LAYER_H_
