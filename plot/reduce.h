// A quantity's readings reduced to the figure's pixel columns: per column
// its first, lowest, highest and last value, so that no spike is lost and
// the figure's size depends on its width, never on the log's length.
#ifndef PLOT_REDUCE_H_
#define PLOT_REDUCE_H_

#include <cstdint>
#include <vector>

#include "readings/log_read.h"

namespace plot {

/// The time span [first, last] spread over columns 0 .. count-1.
struct TimeAxis {
  int64_t first_ms = 0, last_ms = 0;
  int count = 1;
  double column(int64_t time_ms) const;  // fractional, 0 .. count-1
};

/// One pixel column of one quantity's line; a column with a gap inside
/// comes twice, before and after it.
struct Column {
  int index = 0;
  double first = 0, low = 0, high = 0, last = 0;
  bool low_first = true;  // the lowest came before the highest
  bool joined = false;    // the line comes from the previous column
};

/// A stretch of failed readings: from column to column (fractional), in
/// the status of its first row.
struct Gap {
  double from = 0, to = 0;
  uint32_t status = 0;
};

struct Reduced {
  std::vector<Column> columns;
  std::vector<Gap> gaps;
  std::vector<double> range_changes;  // columns where the range changed
  uint64_t count = 0;                 // readings of the quantity
  double low = 0, high = 0, mean = 0;
  int decimals = 0;  // the most the readings show
};

/// The readings of one unit of the log, reduced: the line breaks at every
/// row that is no reading of this unit, at a change of range and where the
/// clock goes back, and the failed rows make gaps, each reaching half way
/// to its neighbours.
Reduced reduce(const readings::Log& log, uint32_t unit, const TimeAxis& axis);

}  // namespace plot

#endif  // PLOT_REDUCE_H_
