// The session on POSIX: SIGINT, SIGTERM and SIGHUP.
#include <errno.h>
#include <signal.h>
#include <time.h>

#include "process/session.h"

namespace process::session {
namespace {

volatile sig_atomic_t stop_seen = 0;

void note_stop(int) { stop_seen = 1; }

// Ctrl-C; a service manager, `timeout` or kill; the terminal closing.
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

void start_up() {
  struct sigaction action = {};
  action.sa_handler = note_stop;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a pause returns at once. The serial receive goes on
  // waiting after EINTR, so a reading in progress still completes.
  for (const int number : kStopSignals) {
    sigaction(number, &action, nullptr);  // -1 on failure: the default stays
  }
}

bool stop_requested() { return stop_seen != 0; }

void pause_ms(uint32_t ms) {
  timespec left = {static_cast<time_t>(ms / 1000),
                   static_cast<long>(ms % 1000) * 1000000};
  // -1 with EINTR when a signal comes: go on unless it asked to stop.
  while (nanosleep(&left, &left) != 0 && errno == EINTR && !stop_seen) {
  }
}

}  // namespace process::session
