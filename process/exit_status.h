// The exit statuses of the companions (the probe, the virtual meter): one
// set, which scripts and lab notes rely on, so their values never change.
#ifndef PROCESS_EXIT_STATUS_H_
#define PROCESS_EXIT_STATUS_H_

namespace process {

enum class ExitStatus {
  reading = 0,  // a plausible reading (--scan: the meter found); done
  // What the program was to open did not: the port, the log of --plot, the
  // virtual meter's pseudo-terminal or its link.
  not_opened = 1,
  usage = 2,          // a mistake on the command line
  no_reading = 3,     // no reply, or fewer than 5 bytes within the deadline
  not_a_reading = 4,  // 5 bytes that are no reading, HOLD, a flood, an echo
  output_lost = 5,    // its output or its log could not be written
  unmatched = 6,      // a reply came, but whose it is the probe cannot tell
};

constexpr int status_code(ExitStatus status) {
  return static_cast<int>(status);
}

}  // namespace process

#endif  // PROCESS_EXIT_STATUS_H_
