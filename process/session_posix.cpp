// The session on POSIX: SIGINT, SIGTERM and SIGHUP, or every signal from
// outside that ends a process.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include "process/session.h"

namespace process::session {
namespace {

volatile sig_atomic_t stop_seen = 0;
// A pipe the handler writes one byte into and nobody reads: its read end
// stays readable from the request on, so that every wait watching it, in
// progress or to come, ends at once; a flag alone would leave a wait that
// began just after the check to run its course.
int stop_pipe[2] = {-1, -1};

void note_stop(int) {
  const int saved = errno;
  stop_seen = 1;
  // -1 on failure (a full pipe after many signals): the byte already in it
  // says the same.
  if (stop_pipe[1] >= 0) (void)!write(stop_pipe[1], "", 1);
  errno = saved;
}

// Ctrl-C; a service manager, `timeout` or kill; the terminal closing.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
// The other signals whose default action ends the process and that come
// from outside; the program's own faults (SIGSEGV and the like) and
// SIGKILL are not among them. The real-time signals come beside them.
constexpr int kOtherEndingSignals[] = {
    SIGQUIT, SIGUSR1,   SIGUSR2, SIGALRM, SIGPOLL,
    SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPWR,
};

// poll takes an int of milliseconds; a pause of days goes in such steps.
constexpr int64_t kLongestPollMs = int64_t{1} << 30;

int64_t now_ms() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);  // cannot fail for this clock
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

void start_up(Stops stops) {
  // -1 on failure: waits then run their full length, pauses still end on
  // the signal's EINTR. Non-blocking, so that the handler never waits.
  if (pipe(stop_pipe) != 0) {
    stop_pipe[0] = stop_pipe[1] = -1;
  } else {
    for (const int end : stop_pipe) {
      fcntl(end, F_SETFD, FD_CLOEXEC);  // -1 on failure: a child may inherit
      fcntl(end, F_SETFL, O_NONBLOCK);
    }
  }
  struct sigaction action = {};
  action.sa_handler = note_stop;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait that does not watch the pipe returns at once too.
  // sigaction returns -1 on failure (a number the system lacks): the
  // default stays.
  for (const int number : kStopSignals) sigaction(number, &action, nullptr);
  if (stops != Stops::every_ending_signal) return;
  for (const int number : kOtherEndingSignals) {
    sigaction(number, &action, nullptr);
  }
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
    sigaction(number, &action, nullptr);
  }
}

bool stop_requested() { return stop_seen != 0; }

void pause_ms(uint32_t ms) {
  const int64_t end = now_ms() + ms;
  for (;;) {
    const int64_t left = end - now_ms();
    if (left <= 0 || stop_seen) return;
    // poll ignores a negative descriptor and then simply sleeps; it
    // returns -1 with EINTR when a signal comes, 1 once the pipe is
    // readable.
    pollfd stop = {stop_pipe[0], POLLIN, 0};
    const int64_t slice = left < kLongestPollMs ? left : kLongestPollMs;
    if (poll(&stop, 1, static_cast<int>(slice)) > 0) return;
  }
}

intptr_t stop_handle() { return stop_pipe[0]; }

}  // namespace process::session
