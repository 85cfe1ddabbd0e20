// tes2730-sim: a virtual TES 2730 meter on a pseudo-terminal.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/arguments.h"
#include "cli/errors.h"
#include "process/process_layer.h"
#include "sim/sim_options.h"
#include "sim/sim_texts.h"
#include "text/language.h"
#include "text/visible.h"

namespace {

volatile sig_atomic_t stop_requested = 0;

void request_stop(int) { stop_requested = 1; }

// Every signal whose default action ends the process and that comes from
// outside: each must let the meter remove its link first, or the link leads
// the driver to whatever terminal gets the same number next. The faults of
// the program itself (SIGSEGV and the like) and SIGKILL are not among them.
constexpr int kEndingSignals[] = {
    SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2, SIGALRM,
    SIGPOLL, SIGPROF, SIGVTALRM, SIGXCPU, SIGXFSZ, SIGPWR,
};

void catch_ending_signals() {
  struct sigaction action = {};
  action.sa_handler = request_stop;  // no SA_RESTART: poll returns EINTR
  sigemptyset(&action.sa_mask);
  // sigaction returns -1 on failure, for a number the system does not have.
  for (const int number : kEndingSignals) sigaction(number, &action, nullptr);
  for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) {
    sigaction(number, &action, nullptr);
  }
}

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

// The bytes of a flood, sent without stop: the reply over and over (a zero
// byte when the reply is empty), each write going on where the last ended
// so that the frames stay whole. False once the line is closed.
bool flood_some(int master, const std::string& reply, size_t& next) {
  const std::string bytes = reply.empty() ? std::string(1, '\0') : reply;
  std::string chunk;
  for (size_t i = 0; i < 64; ++i) chunk += bytes[(next + i) % bytes.size()];
  // -1 on failure; EAGAIN when the terminal's buffer is full.
  const ssize_t written = write(master, chunk.data(), chunk.size());
  if (written < 0) return errno == EINTR || errno == EAGAIN;
  next = (next + static_cast<size_t>(written)) % bytes.size();
  return true;
}

// Whether the link still points at our terminal: someone may have replaced
// it meanwhile, with another meter's link or with a file of their own.
bool link_is_ours(const std::string& link, const std::string& target) {
  // One byte more than the target: a longer link cannot pass for it.
  std::string points_at(target.size() + 1, '\0');
  // -1 on failure (gone, or not a symlink any more).
  const ssize_t length =
      readlink(link.c_str(), &points_at[0], points_at.size());
  return length >= 0 && static_cast<size_t>(length) == target.size() &&
         points_at.compare(0, target.size(), target) == 0;
}

// Help and version: 0, or the status of output that could not be written
// (a full device, a closed pipe).
int say(const std::string& text) {
  fputs(text.c_str(), stdout);
  // fflush returns EOF on failure; ferror keeps an earlier one.
  const bool failed = fflush(stdout) != 0 || ferror(stdout) != 0;
  return failed ? cli::kOutputLostStatus : 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Else the pseudo-terminal could open as a closed standard output, and
  // the meter would answer with its own log.
  process::fill_closed_standard_descriptors();
  // A closed pipe is a write that fails, told by the status, not the end.
  signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args = cli::arguments(argc, argv);
  const text::Language language =
      cli::language_option(sim::kProgram, args).value_or(text::user_language());
  const auto parsed = sim::parse_options(args);
  if (const auto* error = std::get_if<cli::Error>(&parsed)) {
    fputs(cli::usage_error(sim::kProgram, *error, language).c_str(), stderr);
    return cli::kUsageStatus;
  }
  const sim::Options& options = std::get<sim::Options>(parsed);
  if (options.mode == sim::Mode::help) return say(sim::usage(language));
  if (options.mode == sim::Mode::version) {
    return say(std::string("tes2730-sim " TES2730_VERSION "\n"));
  }
  const auto error_name = [](int number) {
    return strerrorname_np(number) != nullptr
               ? std::string(strerrorname_np(number))
               : std::to_string(number);
  };
  const auto fail = [&](std::string_view what, int number) {
    const std::string name = error_name(number);
    fputs(cli::error_line(
              sim::kProgram.name, language,
              {what, std::string(strerror(number)) + " (" + name + ")"})
              .c_str(),
          stderr);
    return 1;
  };

  // Each call below returns -1 (or nullptr) on failure.
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    return fail("pseudo-terminal", errno);
  }
  // Non-blocking, so that a flood that fills the terminal still sees the
  // next request; fcntl returns -1 on failure.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  const char* slave_name = ptsname(master);
  if (slave_name == nullptr) {
    return fail("ptsname", errno);
  }
  const std::string slave_path = slave_name;
  // Holding the slave open keeps the master from seeing a hang-up each time
  // the driver closes its side; raw mode so that nothing is echoed before
  // the driver sets the line up. Write-only: it never reads the driver's
  // side, and the probe tells it from a program that does.
  const int slave = open(slave_path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    return fail(text::visible(slave_path), errno);
  }
  // Before the link exists, so that no ending signal can leave it behind.
  catch_ending_signals();
  termios line;
  if (tcgetattr(slave, &line) == 0) {
    cfmakeraw(&line);
    tcsetattr(slave, TCSANOW, &line);
  }
  if (!options.link.empty()) {
    const std::string shown = "--link " + text::visible(options.link);
    // Only a symlink is ever replaced: the path may be a user's file or,
    // for root, a device node.
    struct stat status;
    if (lstat(options.link.c_str(), &status) == 0) {  // -1: errno
      if (!S_ISLNK(status.st_mode)) {
        fputs(cli::error_line(sim::kProgram.name, language,
                              {shown, sim::link_refused_text(language)})
                  .c_str(),
              stderr);
        return cli::kUsageStatus;
      }
      // Another user's link in a sticky folder, or a folder not ours to
      // write, keeps its link: say so rather than the EEXIST that follows.
      if (unlink(options.link.c_str()) != 0 && errno != ENOENT) {  // -1: errno
        fputs(cli::error_line(sim::kProgram.name, language,
                              {shown, sim::link_not_replaced_text(
                                          language, error_name(errno))})
                  .c_str(),
              stderr);
        return 1;
      }
    }
    if (symlink(slave_path.c_str(), options.link.c_str()) != 0) {  // -1: errno
      return fail(shown, errno);
    }
  }

  printf("%s\n", slave_path.c_str());
  fflush(stdout);

  bool line_open = true;
  long requests = 0;
  std::string flood;  // the reply being flooded, while a flood goes on
  bool flooding = false;
  size_t flood_next = 0;
  while (!stop_requested && line_open) {
    pollfd ready{master, static_cast<short>(POLLIN | (flooding ? POLLOUT : 0)),
                 0};
    if (poll(&ready, 1, -1) < 0) continue;  // EINTR: check the stop flag
    if (flooding && (ready.revents & POLLOUT) != 0) {
      line_open = flood_some(master, flood, flood_next);
    }
    if ((ready.revents & POLLIN) == 0) continue;
    unsigned char byte;
    if (read(master, &byte, 1) != 1) continue;
    if (byte == 0x20) {
      printf("request 20\n");
    } else {
      printf("byte %02X\n", byte);
    }
    fflush(stdout);
    if (byte != 0x20) continue;
    const sim::Answer reply = sim::answer_for(options, requests++);
    // A flood goes on through the faulty requests and ends with the first
    // request that is not.
    flooding = reply.faults.flood && !reply.faults.silent;
    if (flooding) {
      if (flood != reply.reply) flood_next = 0;
      flood = reply.reply;
      continue;
    }
    line_open = answer(master, reply);
  }

  close(master);
  close(slave);
  if (!options.link.empty() && link_is_ours(options.link, slave_path)) {
    unlink(options.link.c_str());
  }
  return 0;
}
