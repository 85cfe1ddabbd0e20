// Linux side of the virtual meter's terminal: a pseudo-terminal, inotify on
// its slave's device node, the link and the ending signals.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "process/error_name.h"
#include "process/session.h"
#include "sim/terminal.h"

namespace sim::terminal {
namespace {

struct TerminalState {
  int master = -1;
  int slave = -1;          // held by the meter itself
  int watcher = -1;        // inotify, on the slave's device node
  int input = 0;           // standard input, for marks, until its end
  std::string input_line;  // a mark's line, until its end comes
  std::string slave_path;
  // A time before every watch event not yet read: the start of the last
  // look that found the watch empty, or of the last read that emptied it.
  double watch_checked_ms = 0;
};

// The longest the meter waits without looking at the watch, so that an
// open's earliest time stays this close to when it came.
constexpr double kWatchLookMs = 20;

TerminalState state;

// Appends the watch's events to `events`: true for an open, false for a
// close. Events that are not ours (the watch's removal) are left out.
void read_watch(std::vector<bool>& events) {
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    // -1 on failure; EAGAIN once the queue is empty (non-blocking).
    const ssize_t length = read(state.watcher, buffer, sizeof buffer);
    if (length <= 0) return;
    for (ssize_t at = 0;
         at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      if (event->mask & IN_OPEN) events.push_back(true);
      if (event->mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) {
        events.push_back(false);
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
}

}  // namespace

std::string error_text(int error) {
  return std::string(strerror(error)) + " (" +
         process::error_name(static_cast<uint32_t>(error)) + ")";
}

bool open_terminal(Failure& failure) {
  // Each call below returns -1 (or nullptr) on failure, with errno.
  state.master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (state.master < 0 || grantpt(state.master) != 0 ||
      unlockpt(state.master) != 0) {
    failure = {"pseudo-terminal", errno};
    return false;
  }
  // Non-blocking, so that a flood that fills the terminal still sees the
  // next request.
  fcntl(state.master, F_SETFL, fcntl(state.master, F_GETFL) | O_NONBLOCK);
  const char* name = ptsname(state.master);
  if (name == nullptr) {
    failure = {"ptsname", errno};
    return false;
  }
  state.slave_path = name;
  // Holding the slave open keeps the master from seeing a hang-up each time
  // the driver closes its side, and the line's settings from one open to
  // the next; raw mode so that nothing is echoed before the driver sets the
  // line up. Write-only: it never reads the driver's side, and the probe
  // tells it from a program that does.
  state.slave = open(name, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (state.slave < 0) {
    failure = {state.slave_path, errno};
    return false;
  }
  termios line;
  if (tcgetattr(state.slave, &line) == 0) {  // -1 on failure: left as is
    cfmakeraw(&line);
    tcsetattr(state.slave, TCSANOW, &line);
  }
  // After the meter's own open, so that only the other side's are seen.
  // inotify sees every open of the node, by any process and through any
  // link, since the events belong to the inode. -1 on failure. What it
  // sees comes after this.
  state.watch_checked_ms = now_ms();
  state.watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (state.watcher < 0 ||
      inotify_add_watch(state.watcher, name,
                        IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE) < 0) {
    failure = {"inotify", errno};
    return false;
  }
  return true;
}

const std::string& slave_path() { return state.slave_path; }

LinkOutcome make_link(const std::string& path, int& error) {
  // Only a symlink is ever replaced: the path may be a user's file or, for
  // root, a device node.
  struct stat status;
  if (lstat(path.c_str(), &status) == 0) {  // -1: errno, nothing there
    if (!S_ISLNK(status.st_mode)) return LinkOutcome::not_a_link;
    // Another user's link in a sticky folder, or a folder not ours to
    // write, keeps its link. -1: errno.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
      error = errno;
      return LinkOutcome::not_replaced;
    }
  }
  if (symlink(state.slave_path.c_str(), path.c_str()) != 0) {  // -1: errno
    error = errno;
    return LinkOutcome::failed;
  }
  return LinkOutcome::made;
}

void remove_link_if_ours(const std::string& path) {
  const std::string& target = state.slave_path;
  // One byte more than the target: a longer link cannot pass for it.
  std::string points_at(target.size() + 1, '\0');
  // -1 on failure (gone, or not a symlink any more).
  const ssize_t length =
      readlink(path.c_str(), &points_at[0], points_at.size());
  if (length >= 0 && static_cast<size_t>(length) == target.size() &&
      points_at.compare(0, target.size(), target) == 0) {
    unlink(path.c_str());  // -1: gone meanwhile, nothing to do
  }
}

double now_ms() {
  // The system's own monotonic clock, which no change of the date moves,
  // as other programs read it (a test's time.monotonic()). clock_gettime
  // returns -1 only for a clock the system lacks.
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 +
         static_cast<double>(now.tv_nsec) / 1e6;
}

std::vector<Arrival> wait_until(double deadline_ms, bool want_write,
                                bool& writable) {
  // The session's stop descriptor, readable from the request to stop on,
  // ends the wait at once; poll skips it when it is -1.
  pollfd ready[4] = {
      {state.master, static_cast<short>(POLLIN | (want_write ? POLLOUT : 0)),
       0},
      {state.watcher, POLLIN, 0},
      {state.input, POLLIN, 0},
      {static_cast<int>(process::session::stop_handle()), POLLIN, 0}};
  writable = false;
  std::vector<Arrival> arrivals;
  // In looks of kWatchLookMs at most, so that each look that finds the
  // watch empty moves its checked time on.
  for (;;) {
    const double look_start = now_ms();
    double look_ms = kWatchLookMs;
    if (deadline_ms >= 0) {
      look_ms = std::clamp(deadline_ms - look_start, 0.0, look_ms);
    }
    const long look_ns = std::lround(look_ms * 1e6);
    const timespec limit = {look_ns / 1000000000L, look_ns % 1000000000L};
    // -1 on failure; EINTR for a signal, which the caller checks.
    const int count = ppoll(ready, 4, &limit, nullptr);
    if (count < 0) return arrivals;
    if (!(ready[1].revents & POLLIN)) state.watch_checked_ms = look_start;
    if (count > 0) break;
    if (deadline_ms >= 0 && now_ms() >= deadline_ms) return arrivals;
  }
  const double opened_after = state.watch_checked_ms;
  writable = (ready[0].revents & POLLOUT) != 0;
  std::vector<bool> events;
  if (ready[1].revents & POLLIN) {
    const double read_start = now_ms();
    read_watch(events);
    state.watch_checked_ms = read_start;
  }
  std::string bytes;
  if (ready[0].revents & POLLIN) {
    char buffer[256];
    // -1 on failure (EAGAIN: nothing after all), 0 never while the slave
    // is held.
    const ssize_t length = read(state.master, buffer, sizeof buffer);
    if (length > 0) bytes.assign(buffer, static_cast<size_t>(length));
  }
  // Seen in one wake-up, the bytes came after the last open among the
  // events (the run that opened then wrote) and before any close after it.
  size_t last_open = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i]) last_open = i + 1;
  }
  for (size_t i = 0; i <= events.size(); ++i) {
    if (i == last_open) {
      for (const char byte : bytes) {
        arrivals.push_back(
            {Arrival::byte, static_cast<unsigned char>(byte), {}});
      }
    }
    if (i < events.size()) {
      arrivals.push_back(
          {events[i] ? Arrival::opened : Arrival::closed, 0, {}, opened_after});
    }
  }
  // Read after the rest, so that a mark follows all that came before it.
  if (ready[2].revents & (POLLIN | POLLHUP | POLLERR)) {
    char buffer[256];
    // -1 on failure, 0 at the end: no more marks (poll skips a negative
    // descriptor, and an ended input would wake it without end).
    const ssize_t length = read(state.input, buffer, sizeof buffer);
    if (length <= 0) state.input = -1;
    for (ssize_t at = 0; at < length; ++at) {
      if (buffer[at] != '\n') {
        if (state.input_line.size() < 64) state.input_line += buffer[at];
        continue;
      }
      arrivals.push_back({Arrival::mark, 0, state.input_line});
      state.input_line.clear();
    }
  }
  return arrivals;
}

long write_some(const char* bytes, size_t count) {
  // -1 on failure; EAGAIN when the terminal's buffer is full.
  const ssize_t written = write(state.master, bytes, count);
  if (written >= 0) return static_cast<long>(written);
  return errno == EINTR || errno == EAGAIN ? 0 : -1;
}

long unread() {
  int count = 0;
  // -1 on failure. The meter's own slave shares the input queue of every
  // other opener's, so it tells what they have left unread.
  if (ioctl(state.slave, FIONREAD, &count) != 0) return 0;
  return count;
}

void hang_up() {
  // close returns -1 on failure; the line is gone either way. poll skips a
  // negative descriptor, so wait() watches the opens alone from now on.
  if (state.master >= 0) close(state.master);
  if (state.slave >= 0) close(state.slave);
  state.master = state.slave = -1;
}

void close_terminal() {
  // close returns -1 on failure; nothing is left to do about it at exit.
  if (state.watcher >= 0) close(state.watcher);
  if (state.master >= 0) close(state.master);
  if (state.slave >= 0) close(state.slave);
  state.watcher = state.master = state.slave = -1;
}

}  // namespace sim::terminal
