// tes2730-sim: a virtual TES 2730 meter on a pseudo-terminal.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "driver/process_layer.h"
#include "sim/sim_options.h"
#include "sim/sim_texts.h"
#include "text/language.h"

namespace {

volatile sig_atomic_t stop_requested = 0;

void request_stop(int) { stop_requested = 1; }

void sleep_ms(int ms) {
  if (ms <= 0) return;
  poll(nullptr, 0, ms);
}

// Writes all bytes unless the line is gone; false when it is.
bool send(int master, const char* bytes, size_t count) {
  while (count > 0 && !stop_requested) {
    const ssize_t written = write(master, bytes, count);  // -1 on failure
    if (written > 0) {
      bytes += written;
      count -= static_cast<size_t>(written);
    } else if (written < 0 && errno != EINTR && errno != EAGAIN) {
      return false;
    } else {
      pollfd ready{master, POLLOUT, 0};
      poll(&ready, 1, 100);
    }
  }
  return true;
}

// Sends the reply as its faults shape it; false once the line is closed.
bool answer(int master, const sim::Answer& answer) {
  const sim::Faults& faults = answer.faults;
  if (faults.silent) return true;
  sleep_ms(faults.delay_ms);
  int sent = 0;
  for (char byte : answer.reply) {
    if (faults.hangup_after >= 0 && sent >= faults.hangup_after) return false;
    if (sent > 0) sleep_ms(faults.gap_ms);
    if (!send(master, &byte, 1)) return false;
    ++sent;
  }
  if (faults.hangup_after >= 0 && sent >= faults.hangup_after) return false;
  if (!send(master, faults.extra.data(), faults.extra.size())) return false;
  // Tells a watcher that the reply is all out, late or not.
  printf("sent %zu\n", answer.reply.size() + faults.extra.size());
  fflush(stdout);
  return true;
}

void flood(int master, const std::string& reply) {
  const std::string bytes = reply.empty() ? std::string(1, '\0') : reply;
  while (!stop_requested && send(master, bytes.data(), bytes.size())) {
  }
}

// Whether the link still points at our terminal: someone may have replaced
// it meanwhile, with another meter's link or with a file of their own.
bool link_is_ours(const std::string& link, const std::string& target) {
  char points_at[4096];
  // -1 on failure (gone, or not a symlink any more).
  const ssize_t length = readlink(link.c_str(), points_at, sizeof points_at);
  return length >= 0 && static_cast<size_t>(length) < sizeof points_at &&
         target.compare(0, std::string::npos, points_at,
                        static_cast<size_t>(length)) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Else the pseudo-terminal could open as a closed standard output, and
  // the meter would answer with its own log.
  driver::process::fill_closed_standard_descriptors();
  sim::OptionError error;
  const auto options = sim::parse_options(argc, argv, error);
  const std::string asked = sim::language_option(argc, argv);
  const text::Language language =
      asked.empty()
          ? text::language_from_locale(getenv("LC_ALL"), getenv("LC_MESSAGES"),
                                       getenv("LANG"))
      : asked == "fr" ? text::Language::fr
                      : text::Language::en;
  if (!options) {
    fprintf(stderr, "tes2730-sim: %s\n",
            sim::error_text(error, language).c_str());
    return 2;
  }
  if (options->help) {
    fputs(sim::usage(language).c_str(), stdout);
    return 0;
  }
  if (options->version) {
    printf("tes2730-sim %s\n", TES2730_VERSION);
    return 0;
  }

  // Each call below returns -1 (or nullptr) on failure.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    perror("tes2730-sim: pseudo-terminal");
    return 1;
  }
  const char* slave_name = ptsname(master);
  if (slave_name == nullptr) {
    perror("tes2730-sim: ptsname");
    return 1;
  }
  const std::string slave_path = slave_name;
  // Holding the slave open keeps the master from seeing a hang-up each time
  // the driver closes its side; raw mode so that nothing is echoed before
  // the driver sets the line up.
  const int slave = open(slave_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    perror("tes2730-sim: open slave");
    return 1;
  }
  termios line;
  if (tcgetattr(slave, &line) == 0) {
    cfmakeraw(&line);
    tcsetattr(slave, TCSANOW, &line);
  }
  if (!options->link.empty()) {
    // Only a symlink is ever replaced: the path may be a user's file or,
    // for root, a device node.
    struct stat status;
    if (lstat(options->link.c_str(), &status) == 0) {  // -1: errno
      if (!S_ISLNK(status.st_mode)) {
        fprintf(stderr, "tes2730-sim: %s\n",
                sim::link_refused_text(options->link, language).c_str());
        return 2;
      }
      unlink(options->link.c_str());
    }
    if (symlink(slave_path.c_str(), options->link.c_str()) != 0) {
      perror("tes2730-sim: symlink");
      return 1;
    }
  }

  struct sigaction action = {};
  action.sa_handler = request_stop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);

  printf("%s\n", slave_path.c_str());
  fflush(stdout);

  bool line_open = true;
  long requests = 0;
  while (!stop_requested && line_open) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, -1) < 0) continue;  // EINTR: check the stop flag
    unsigned char byte;
    if (read(master, &byte, 1) != 1) continue;
    if (byte == 0x20) {
      printf("request 20\n");
    } else {
      printf("byte %02X\n", byte);
    }
    fflush(stdout);
    if (byte != 0x20) continue;
    const sim::Answer reply = sim::answer_for(*options, requests++);
    if (options->flood && !reply.faults.silent) {
      flood(master, reply.reply);
      break;
    }
    line_open = answer(master, reply);
  }

  close(master);
  close(slave);
  if (!options->link.empty() && link_is_ours(options->link, slave_path)) {
    unlink(options->link.c_str());
  }
  return 0;
}
