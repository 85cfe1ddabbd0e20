#include "sim/line_pace.h"

#include <algorithm>
#include <cmath>

namespace sim {

double byte_lands(LinePace& line, double ready_ms) {
  if (!line.paced) return ready_ms;
  line.free_ms = std::max(line.free_ms, ready_ms) + kByteMs;
  return line.free_ms;
}

size_t bytes_landed(double from_ms, double now_ms, size_t limit) {
  if (now_ms <= from_ms) return 0;
  // A byte due within a nanosecond of now is in: kByteMs is not exact in
  // binary, and a second's 960th byte must not wait for the next wake-up.
  const double count = std::floor((now_ms - from_ms) / kByteMs + 1e-6);
  return count >= static_cast<double>(limit) ? limit
                                             : static_cast<size_t>(count);
}

}  // namespace sim
