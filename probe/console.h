// The probe's session, one file per platform: its arguments, Ctrl-C and
// pauses. Its text goes out through text/console.h.
#ifndef PROBE_CONSOLE_H_
#define PROBE_CONSOLE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace probe::console {

/// After the driver's process start-up: Ctrl-C is noted for interrupted()
/// instead of ending the process.
void start_up();

/// The arguments after the program's name, in UTF-8.
std::vector<std::string> arguments(int argc, char** argv);

/// Whether Ctrl-C (SIGINT) has come.
bool interrupted();

/// Waits ms milliseconds, or less when Ctrl-C comes.
void pause_ms(uint32_t ms);

}  // namespace probe::console

#endif  // PROBE_CONSOLE_H_
