// The virtual meter's side of the operating system: its pseudo-terminal,
// the link to it and one monotonic clock. The requests to stop are the
// process session's (process/session.h), whose stop ends every wait here.
//
// Principles of operation: the meter makes a pseudo-terminal and holds its
// other side (the slave) open itself, so that the line keeps its settings
// and never hangs up between the runs that open it. It watches the slave's
// device node for opens and closes by anyone else (the driver, the probe,
// Wine on their behalf, through any link), and hands them to the program in
// the order they came, with the bytes the other side wrote, so that the
// meter's record tells when each run opened and closed the port.
#ifndef SIM_TERMINAL_H_
#define SIM_TERMINAL_H_

#include <cstddef>
#include <string>
#include <vector>

namespace sim::terminal {

/// A system call that failed: what it was about, and its errno.
struct Failure {
  std::string what;
  int error = 0;
};

/// The system's text for an errno value, then its name: "No such file or
/// directory (ENOENT)".
std::string error_text(int error);

/// Makes the pseudo-terminal, holds its slave in raw mode and starts
/// watching its opens; false with `failure` filled when it cannot.
bool open_terminal(Failure& failure);

/// The slave's path, once the terminal is open.
const std::string& slave_path();

/// What became of a --link path.
enum class LinkOutcome {
  made,
  not_a_link,    // a file or device that is no symlink: left alone
  not_replaced,  // an earlier symlink that may not be removed
  failed,        // the symlink could not be made
};

/// Points a symlink at `path` to the slave; `error` gets errno when it fails.
LinkOutcome make_link(const std::string& path, int& error);

/// Removes the symlink at `path` if it still points at our terminal:
/// someone may have replaced it meanwhile.
void remove_link_if_ours(const std::string& path);

/// Milliseconds on the system's monotonic clock (CLOCK_MONOTONIC).
double now_ms();

/// One thing the other side did, in the order it came.
struct Arrival {
  enum Kind { opened, closed, byte, mark } kind;
  unsigned char value = 0;  // the byte, for a byte
  std::string text;         // a line of standard input, for a mark
  // For an open or a close: a time it came after. The meter sees it when
  // it next wakes, which a busy machine delays; this is the start of its
  // last look that did not find it, which that delay cannot move later.
  double after_ms = 0;
};

/// Waits until `deadline_ms` on now_ms()'s clock (negative: until
/// something comes) for the other side's bytes, opens and closes, a line on
/// standard input (a mark, given after everything that came before it), or,
/// with `want_write`, for room to write; `writable` tells whether there is.
/// The kernel keeps the deadline, to the microsecond. A signal ends the
/// wait early. It looks at the opens every few milliseconds meanwhile, so
/// that each open's `after_ms` stays close to when it came.
std::vector<Arrival> wait_until(double deadline_ms, bool want_write,
                                bool& writable);

/// Writes what the terminal takes now: the count written, 0 when it is full,
/// -1 once the line is gone.
long write_some(const char* bytes, size_t count);

/// How many bytes written the other side has not read yet (0 when it cannot
/// be told); written bytes reach that count a moment after the write.
long unread();

/// Hangs the line up: closes the meter's side, so that the other side sees
/// the hang-up, while its close is still watched (wait_until() gives no bytes
/// any more).
void hang_up();

/// Closes the terminal and the watch.
void close_terminal();

}  // namespace sim::terminal

#endif  // SIM_TERMINAL_H_
