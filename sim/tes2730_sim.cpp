// tes2730-sim: a virtual TES 2730 meter on a pseudo-terminal.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "sim/sim_options.h"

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

// Sends the reply as the options shape it; false once the line is closed.
bool answer(int master, const sim::Options& options) {
  sleep_ms(options.delay_ms);
  int sent = 0;
  for (char byte : options.reply) {
    if (options.hangup_after >= 0 && sent >= options.hangup_after) return false;
    if (sent > 0) sleep_ms(options.gap_ms);
    if (!send(master, &byte, 1)) return false;
    ++sent;
  }
  if (options.hangup_after >= 0 && sent >= options.hangup_after) return false;
  return send(master, options.extra.data(), options.extra.size());
}

void flood(int master, const sim::Options& options) {
  const std::string bytes =
      options.reply.empty() ? std::string(1, '\0') : options.reply;
  while (!stop_requested && send(master, bytes.data(), bytes.size())) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = sim::parse_options(argc, argv, error);
  if (!options) {
    fprintf(stderr, "tes2730-sim: %s\n%s", error.c_str(), sim::kUsage);
    return 2;
  }
  if (options->help) {
    fputs(sim::kUsage, stdout);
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
    unlink(options->link.c_str());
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
    if (byte != 0x20 || options->silent) continue;
    if (options->flood) {
      flood(master, *options);
      break;
    }
    line_open = answer(master, *options);
  }

  close(master);
  close(slave);
  if (!options->link.empty()) unlink(options->link.c_str());
  return 0;
}
