// A program's session, one file per platform: the requests to stop that
// come from outside (Ctrl-C, a service manager's or `timeout`'s SIGTERM, a
// closing terminal's SIGHUP, a console window closed, a logoff or a
// shutdown) noted instead of ending the process, and pauses that such a
// request cuts short. A program that takes readings one after the other
// finishes or drops the one in progress, then ends as after its last one.
#ifndef PROCESS_SESSION_H_
#define PROCESS_SESSION_H_

#include <cstdint>

namespace process::session {

/// After the process start-up: each request to stop is noted for
/// stop_requested() instead of ending the process.
void start_up();

/// Whether a request to stop has come.
bool stop_requested();

/// Waits ms milliseconds, or less when a request to stop comes.
void pause_ms(uint32_t ms);

/// What a wait in the system can watch beside its own object, so that a
/// request to stop ends it at once: on POSIX a descriptor that becomes
/// readable (and stays so), on Windows an event that is set. -1 before
/// start_up, or when the system could not give one: waits then run their
/// full length.
intptr_t stop_handle();

}  // namespace process::session

#endif  // PROCESS_SESSION_H_
