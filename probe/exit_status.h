// The probe's exit statuses, which scripts and lab notes rely on.
#ifndef PROBE_EXIT_STATUS_H_
#define PROBE_EXIT_STATUS_H_

namespace probe {

enum class ExitStatus {
  reading = 0,        // a plausible reading (--scan: the meter found)
  not_opened = 1,     // the port did not open
  usage = 2,          // a mistake on the command line
  no_reading = 3,     // no reply, or fewer than 5 bytes within the deadline
  not_a_reading = 4,  // 5 bytes that are no reading, HOLD, a flood, an echo
  output_lost = 5,    // its output or its log could not be written
  unmatched = 6,      // a reply came, but whose it is the probe cannot tell
};

constexpr int status_code(ExitStatus status) {
  return static_cast<int>(status);
}

}  // namespace probe

#endif  // PROBE_EXIT_STATUS_H_
