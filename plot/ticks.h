// The axes' ticks: round values, a few per axis.
#ifndef PLOT_TICKS_H_
#define PLOT_TICKS_H_

#include <cstdint>
#include <vector>

namespace plot {

struct Ticks {
  double low = 0, high = 0;  // the axis's span, the ticks at its ends
  double step = 0;
  int decimals = 0;  // what the step's labels need
  std::vector<double> values;
};

/// Ticks 1, 2 or 5 times a power of ten apart, at most max_count + 1 of
/// them, the first at or below low, the last at or above high. A span of
/// one value is widened around it.
Ticks value_ticks(double low, double high, int max_count);

/// Time ticks on round clock steps (1 s .. 1 day), at most max_count,
/// within [first_ms, last_ms].
struct TimeTicks {
  int64_t step_ms = 0;
  std::vector<int64_t> times;
};
TimeTicks time_ticks(int64_t first_ms, int64_t last_ms, int max_count);

}  // namespace plot

#endif  // PLOT_TICKS_H_
