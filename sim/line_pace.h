// The pace of the meter's serial line: 9600 baud, 8N1, so that a virtual
// meter's bytes reach the other side no sooner than a real one's.
#ifndef SIM_LINE_PACE_H_
#define SIM_LINE_PACE_H_

#include <cstddef>

namespace sim {

/// One byte on the line: a start bit, 8 data bits and a stop bit at 9600
/// baud, in milliseconds (about 1.04).
constexpr double kByteMs = 10 * 1000.0 / 9600;

/// The line's state between bytes: when the last byte sent has wholly
/// reached the other side. An unpaced line takes no time.
struct LinePace {
  bool paced = true;
  double free_ms = 0;
};

/// When a byte that is ready to go at `ready_ms` has wholly reached the
/// other side, after those before it: at once on an unpaced line. The line
/// is busy with it until then.
double byte_lands(LinePace& line, double ready_ms);

/// How many bytes sent back to back from `from_ms` on have wholly reached
/// the other side by `now_ms`, at most `limit`: a flood's bytes due.
size_t bytes_landed(double from_ms, double now_ms, size_t limit);

}  // namespace sim

#endif  // SIM_LINE_PACE_H_
