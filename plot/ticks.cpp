/*
 * Turns a range of values or times into round axis positions. Each function takes the first step
 * in its rising series that is coarse enough for max_count, then pushes the multiples of that
 * step. Value ticks enclose the range, while time ticks stay inside it.
 */
#include "plot/ticks.h"

#include <cmath>

namespace plot {

Ticks value_ticks(double low, double high, int max_count) {
  Ticks ticks;
  if (!(high > low)) {
    const double pad = low == 0 ? 1 : std::fabs(low) * 0.1;
    low -= pad;
    high += pad;
  }
  if (max_count < 1) max_count = 1;
  const double rough = (high - low) / max_count;
  double power = std::pow(10.0, std::floor(std::log10(rough)));
  int decimals = -static_cast<int>(std::floor(std::log10(rough)));
  double step = power;
  for (double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * power;
    if (step >= rough * (1 - 1e-9)) break;
  }
  // A step of ten times the power needs one decimal less: 0 to 0.47 with max_count 5 gives rough
  // 0.094 and power 0.01, so the step is 0.1 and the labels need 1 decimal, not 2.
  if (step >= 10 * power * (1 - 1e-9)) --decimals;
  ticks.step = step;
  ticks.decimals = decimals > 0 ? decimals : 0;
  const double first = std::floor(low / step + 1e-9);
  const double last = std::ceil(high / step - 1e-9);
  for (double k = first; k <= last; ++k) ticks.values.push_back(k * step);
  // The end ticks may miss the ends by a rounding: the span holds both.
  ticks.low = first * step < low ? first * step : low;
  ticks.high = last * step > high ? last * step : high;
  return ticks;
}

TimeTicks time_ticks(int64_t first_ms, int64_t last_ms, int max_count) {
  static const int64_t kSteps[] = {
      1000,    2000,    5000,     10000,    15000,    30000,
      60000,   120000,  300000,   600000,   900000,   1800000,
      3600000, 7200000, 10800000, 21600000, 43200000, 86400000};
  TimeTicks ticks;
  const int64_t span = last_ms - first_ms;
  if (max_count < 1) max_count = 1;
  int64_t step = kSteps[sizeof kSteps / sizeof kSteps[0] - 1];
  for (int64_t s : kSteps) {
    // A span holds at most span / s + 1 multiples of s, hence the strict comparison.
    if (span / s < max_count) {
      step = s;
      break;
    }
  }
  // Beyond a day, whole days.
  while (span / step >= max_count) step += 86400000;
  ticks.step_ms = step;
  // Integer division truncates toward zero, so each sign has its own way to round up: -2500 with
  // step 1000 starts at -2000.
  int64_t t = first_ms >= 0 ? (first_ms + step - 1) / step * step
                            : -(-first_ms / step) * step;
  for (; t <= last_ms; t += step) ticks.times.push_back(t);
  return ticks;
}

}  // namespace plot
