// The second pass over a log's rows: each drawn panel's readings and each
// drawn port's rows gathered into the figure's pixel columns by their true
// instant, whatever order they come in. Per column a panel keeps its
// earliest, lowest, highest and latest reading, so that no spike is lost;
// a port keeps how many rows it had and how many failed, by status, so
// that the failures show in proportion. The size is the figure's, never
// the log's.
#ifndef PLOT_COLUMNS_H_
#define PLOT_COLUMNS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "plot/survey.h"
#include "readings/log_read.h"

namespace plot {

/// The time span [first, last] spread over columns 0 .. count-1.
struct TimeAxis {
  int64_t first_ms = 0, last_ms = 0;
  int count = 1;
  int column(int64_t time_ms) const;
  double x(int64_t time_ms) const;  // fractional, 0 .. count-1
};

/// One pixel column of one panel's readings.
struct Cell {
  uint32_t count = 0;
  double first = 0, low = 0, high = 0, last = 0;
  int64_t first_at = 0, low_at = 0, high_at = 0, last_at = 0;
  int first_range = 0, last_range = 0;  // the earliest's and the latest's
};

/// The most kinds of failure a port's columns count apart: the statuses
/// after them count as one.
inline constexpr size_t kStatusSlots = 16;

struct Columns {
  TimeAxis axis;
  std::vector<std::vector<Cell>> panels;  // [panel][column]
  // [port][column]: the port's rows; [port][column * slots + slot]: failed.
  std::vector<std::vector<uint32_t>> port_rows;
  std::vector<std::vector<uint32_t>> port_failed;
  std::vector<uint32_t> slots;  // the status of each slot, in order
  // [column]: the clock's offset at the earliest and latest row, minutes.
  std::vector<int> offset_first, offset_last;
  std::vector<int64_t> offset_first_at, offset_last_at;
  std::vector<char> has_rows;

  /// Ready for the survey's panels and ports, on count columns, the
  /// failed statuses in slots in the order given (the rest share the last).
  Columns(const Survey& survey, int count,
          const std::vector<uint32_t>& slot_order);
  void take(const Survey& survey, const readings::Row& row);
  size_t slot_of(uint32_t status) const;
};

/// A stretch of a panel's line: the columns it joins, none of which a row
/// of its port that is no reading of its unit lies between.
struct LinePiece {
  int from = 0, to = 0;  // columns with readings, inclusive
};

/// The line's pieces: it breaks where the port's rows between two columns
/// of readings hold none of this panel (failed rows, or another unit's),
/// and at a change of range.
std::vector<LinePiece> line_pieces(const std::vector<Cell>& cells,
                                   const std::vector<uint32_t>& port_rows);

/// The columns where the range changed, within a column or between two.
std::vector<int> range_changes(const std::vector<Cell>& cells);

/// A port's rows per column, each empty column within its span given to
/// the nearer column of rows (the one before on a tie), so that a sparse
/// log's failure is as wide as the time it took: the column whose counts
/// stand for it, or -1 outside the rows.
std::vector<int> standing_for(const std::vector<uint32_t>& port_rows);

/// Where the clock's offset changed: the columns, and the offsets before
/// and after.
struct ClockChange {
  int column = 0;
  int from = 0, to = 0;  // minutes east of UTC
};
std::vector<ClockChange> clock_changes(const Columns& columns);

/// The offset of the clock at a column: its own rows', else the nearest.
int offset_at(const Columns& columns, int column);

}  // namespace plot

#endif  // PLOT_COLUMNS_H_
