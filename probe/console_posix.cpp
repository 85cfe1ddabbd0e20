// The probe's terminal on POSIX.
#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include "probe/console.h"
#include "process/process_layer.h"

namespace probe::console {

using text::Language;
using text::language_from_locale;

namespace {

volatile sig_atomic_t interrupt_seen = 0;
bool output_failed = false;

void note_interrupt(int) { interrupt_seen = 1; }

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());  // -1: errno
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

void start_up() {
  struct sigaction action = {};
  action.sa_handler = note_interrupt;
  // No SA_RESTART: a pause returns at once. The serial receive goes on
  // waiting after EINTR, so a reading in progress still completes.
  sigaction(SIGINT, &action, nullptr);  // -1 on failure
}

std::vector<std::string> arguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

bool write_out(std::string_view text) {
  // The driver's own write, which knows a standard output closed at start
  // (the null device stands in its place since).
  const bool written = process::write_stdout(text.data(), text.size()).ok;
  if (!written) output_failed = true;
  return written;
}

bool output_lost() { return output_failed; }

void write_err(std::string_view text) { write_all(STDERR_FILENO, text); }

Language user_language() {
  return language_from_locale(getenv("LC_ALL"), getenv("LC_MESSAGES"),
                              getenv("LANG"));
}

bool interrupted() { return interrupt_seen != 0; }

void pause_ms(uint32_t ms) {
  timespec left = {static_cast<time_t>(ms / 1000),
                   static_cast<long>(ms % 1000) * 1000000};
  // -1 with EINTR when a signal comes: go on unless it was Ctrl-C.
  while (nanosleep(&left, &left) != 0 && errno == EINTR && !interrupt_seen) {
  }
}

}  // namespace probe::console
