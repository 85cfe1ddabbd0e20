// The probe's session on POSIX.
#include <errno.h>
#include <signal.h>
#include <time.h>

#include "probe/session.h"

namespace probe::session {
namespace {

volatile sig_atomic_t interrupt_seen = 0;

void note_interrupt(int) { interrupt_seen = 1; }

}  // namespace

void start_up() {
  struct sigaction action = {};
  action.sa_handler = note_interrupt;
  // No SA_RESTART: a pause returns at once. The serial receive goes on
  // waiting after EINTR, so a reading in progress still completes.
  sigaction(SIGINT, &action, nullptr);  // -1 on failure
}

bool interrupted() { return interrupt_seen != 0; }

void pause_ms(uint32_t ms) {
  timespec left = {static_cast<time_t>(ms / 1000),
                   static_cast<long>(ms % 1000) * 1000000};
  // -1 with EINTR when a signal comes: go on unless it was Ctrl-C.
  while (nanosleep(&left, &left) != 0 && errno == EINTR && !interrupt_seen) {
  }
}

}  // namespace probe::session
