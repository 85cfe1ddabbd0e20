#include "plot/reduce.h"

#include <cmath>

namespace plot {

double TimeAxis::column(int64_t time_ms) const {
  if (last_ms <= first_ms || count <= 1) return 0;
  const double at = static_cast<double>(time_ms - first_ms) /
                    static_cast<double>(last_ms - first_ms) * (count - 1);
  return at < 0 ? 0 : at > count - 1 ? count - 1 : at;
}

Reduced reduce(const readings::Log& log, uint32_t unit, const TimeAxis& axis) {
  Reduced out;
  const std::vector<readings::Row>& rows = log.rows;
  bool open = false;   // a column is being filled
  bool broken = true;  // a row of no reading of this unit since the last
  Column column;
  int last_range = -2;  // the range of the last reading of this unit
  bool range_seen = false;
  bool split = false;  // the open column was started again after a gap
  double sum = 0;
  const auto flush = [&] {
    if (open) out.columns.push_back(column);
    open = false;
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    const readings::Row& row = rows[i];
    const double at = axis.column(row.time_ms);
    // A clock put back (the end of summer time, a corrected clock) must
    // not draw the line back over the readings before.
    if (i > 0 && row.time_ms < rows[i - 1].time_ms) broken = true;
    if (!row.has_value) {
      broken = true;
      // Half way to the rows either side, so that a lone failed row among
      // sparse readings shows as wide as the hole it leaves in the line.
      const double from =
          i > 0 ? (axis.column(rows[i - 1].time_ms) + at) / 2 : at;
      const double to = i + 1 < rows.size()
                            ? (axis.column(rows[i + 1].time_ms) + at) / 2
                            : at;
      // One gap per pixel at most: a neighbour of the same status, or
      // another within the same pixel, is taken in.
      if (!out.gaps.empty() &&
          (std::floor(from) <= std::floor(out.gaps.back().to) ||
           (out.gaps.back().status == row.status &&
            from <= out.gaps.back().to + 1))) {
        if (to > out.gaps.back().to) out.gaps.back().to = to;
      } else {
        out.gaps.push_back({from, to, row.status});
      }
      continue;
    }
    if (row.unit != unit) {
      broken = true;
      continue;
    }
    const double v = row.value;
    ++out.count;
    sum += v;
    if (out.count == 1 || v < out.low) out.low = v;
    if (out.count == 1 || v > out.high) out.high = v;
    if (row.decimals > out.decimals) out.decimals = row.decimals;
    if (range_seen && row.range_code != last_range) {
      // Readings on two ranges are no one trace (5.1 V on 20 V, then
      // 1.3 V on 2 V): the line breaks there, as at a gap.
      broken = true;
      if (out.range_changes.empty() ||
          std::floor(out.range_changes.back()) != std::floor(at)) {
        out.range_changes.push_back(at);
      }
    }
    range_seen = true;
    last_range = row.range_code;
    const int index = static_cast<int>(at);
    // A gap within a column ends the line there, once: the line starts
    // again in the same column, and later gaps in it are the gap's marks
    // alone, so that a column is never more than two.
    if (open && index == column.index && broken && !split) {
      flush();
      column = Column{index, v, v, v, v, true, false};
      open = true;
      split = true;
    } else if (open && index == column.index) {
      if (v < column.low) {
        column.low = v;
        column.low_first = false;
      }
      if (v > column.high) {
        column.high = v;
        column.low_first = true;
      }
      column.last = v;
    } else {
      const bool joined = open || !out.columns.empty() ? !broken : false;
      flush();
      column = Column{index, v, v, v, v, true, joined};
      open = true;
      split = false;
    }
    broken = false;
  }
  flush();
  out.mean = out.count > 0 ? sum / static_cast<double>(out.count) : 0;
  return out;
}

}  // namespace plot
