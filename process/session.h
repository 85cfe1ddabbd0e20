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

/// Which requests to stop the session notes.
enum class Stops {
  // A person's or the system's: Ctrl-C, SIGTERM, SIGHUP, the console's
  // close, a logoff or a shutdown.
  asked,
  // Those, and on POSIX every other signal from outside whose default
  // ends the process (SIGQUIT, SIGUSR1, the real-time ones...): a program
  // that leaves a file pointing at a device it made must remove it first,
  // however it is told to end.
  every_ending_signal,
};

/// After the process start-up: each request to stop is noted for
/// stop_requested() instead of ending the process.
void start_up(Stops stops = Stops::asked);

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
