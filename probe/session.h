// The probe's session, one file per platform: Ctrl-C and pauses. Its text goes
// out through text/console.h.
#ifndef PROBE_SESSION_H_
#define PROBE_SESSION_H_

#include <cstdint>

namespace probe::session {

/// After the driver's process start-up: Ctrl-C is noted for interrupted()
/// instead of ending the process.
void start_up();

/// Whether Ctrl-C (SIGINT) has come.
bool interrupted();

/// Waits ms milliseconds, or less when Ctrl-C comes.
void pause_ms(uint32_t ms);

}  // namespace probe::session

#endif  // PROBE_SESSION_H_
