/*
 * Gathers rows into pixel columns, then finds in them where the line breaks and where the range or
 * the clock's offset changes. The constructor sizes its tables from the survey, so Survey::finish
 * must come first; take then needs that same survey, whose port and panel indexes address the
 * tables. The walks from line_pieces to clock_changes run left to right and keep the last filled
 * column in previous.
 */
#include "plot/columns.h"

#include <algorithm>

namespace plot {

double TimeAxis::x(int64_t time_ms) const {
  if (last_ms <= first_ms || count <= 1) return 0;
  // Over 0 to 1000 ms and 101 columns, 250 ms gives 25.0 and 259 ms about 25.9, which column()
  // cuts down to 25.
  const double at = static_cast<double>(time_ms - first_ms) /
                    static_cast<double>(last_ms - first_ms) * (count - 1);
  return at < 0 ? 0 : at > count - 1 ? count - 1 : at;
}

int TimeAxis::column(int64_t time_ms) const {
  return static_cast<int>(x(time_ms));
}

Columns::Columns(const Survey& survey, int count,
                 const std::vector<uint32_t>& slot_order)
    : axis{survey.first_ms, survey.last_ms, count},
      panels(survey.panels.size(), std::vector<Cell>(count)),
      port_rows(survey.ports.size(), std::vector<uint32_t>(count)),
      offset_first(count),
      offset_last(count),
      offset_first_at(count),
      offset_last_at(count),
      has_rows(count) {
  slots.assign(slot_order.begin(),
               slot_order.begin() + static_cast<std::ptrdiff_t>(std::min(
                                        slot_order.size(), kStatusSlots)));
  port_failed.assign(survey.ports.size(),
                     std::vector<uint32_t>(count * kStatusSlots));
}

size_t Columns::slot_of(uint32_t status) const {
  for (size_t i = 0; i < slots.size(); ++i) {
    if (slots[i] == status) return i;
  }
  // A status without a slot of its own counts in the last one: of 20 statuses, the 16th to the
  // 20th share slot 15.
  return kStatusSlots - 1;
}

void Columns::take(const Survey& survey, const readings::Row& row) {
  // A row the survey did not see (the file grew between the passes) lies
  // outside the axis: it is left out, never drawn at an edge.
  if (row.instant_ms < axis.first_ms || row.instant_ms > axis.last_ms) return;
  const int c = axis.column(row.instant_ms);
  const int64_t at = row.instant_ms;
  if (!has_rows[c] || at < offset_first_at[c]) {
    offset_first[c] = row.offset_minutes;
    offset_first_at[c] = at;
  }
  if (!has_rows[c] || at >= offset_last_at[c]) {
    offset_last[c] = row.offset_minutes;
    offset_last_at[c] = at;
  }
  has_rows[c] = 1;
  const int port = survey.port_of(row.port);
  if (port < 0) return;
  ++port_rows[port][c];
  if (!row.has_value) {
    // Each column owns kStatusSlots counts side by side: slot 2 of column 3 is at 3 * 16 + 2 = 50.
    ++port_failed[port][c * kStatusSlots + slot_of(row.status)];
    return;
  }
  const int panel = survey.panel_of(row.port, row.unit);
  if (panel < 0) return;
  Cell& cell = panels[panel][c];
  const double v = row.value;
  if (cell.count++ == 0) {
    cell = Cell{1, v, v, v, v, at, at, at, at, row.range_code, row.range_code};
    return;
  }
  // Ties keep the row that came first.
  if (at < cell.first_at) {
    cell.first = v;
    cell.first_at = at;
    cell.first_range = row.range_code;
  }
  if (at >= cell.last_at) {
    cell.last = v;
    cell.last_at = at;
    cell.last_range = row.range_code;
  }
  // On equal values the earlier instant wins, so low_at does not depend on the order the rows come
  // in.
  if (v < cell.low || (v == cell.low && at < cell.low_at)) {
    cell.low = v;
    cell.low_at = at;
  }
  if (v > cell.high || (v == cell.high && at < cell.high_at)) {
    cell.high = v;
    cell.high_at = at;
  }
}

std::vector<LinePiece> line_pieces(const std::vector<Cell>& cells,
                                   const std::vector<uint32_t>& port_rows) {
  std::vector<LinePiece> pieces;
  int previous = -1;
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
    if (cells[c].count == 0) continue;
    bool joined =
        previous >= 0 && cells[previous].last_range == cells[c].first_range;
    // The panel's cells between are empty, so a row of the port there is a failure or another
    // unit's. Readings in columns 2 and 5 with a port row in 4 give two pieces, {2, 2} and {5, 5}.
    for (int k = previous + 1; joined && k < c; ++k) {
      joined = port_rows[k] == 0;
    }
    if (joined) {
      pieces.back().to = c;
    } else {
      pieces.push_back({c, c});
    }
    previous = c;
  }
  return pieces;
}

std::vector<int> range_changes(const std::vector<Cell>& cells) {
  std::vector<int> changes;
  int previous = -1;
  for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
    if (cells[c].count == 0) continue;
    // Within a column only the earliest and the latest range are compared, so a range left and
    // taken up again inside one column is not listed.
    if ((previous >= 0 && cells[previous].last_range != cells[c].first_range) ||
        cells[c].first_range != cells[c].last_range) {
      changes.push_back(c);
    }
    previous = c;
  }
  return changes;
}

std::vector<int> standing_for(const std::vector<uint32_t>& port_rows) {
  const int count = static_cast<int>(port_rows.size());
  std::vector<int> stand(count, -1);
  int previous = -1;
  for (int c = 0; c < count; ++c) {
    if (port_rows[c] == 0) continue;
    stand[c] = c;
    if (previous >= 0) {
      for (int k = previous + 1; k < c; ++k) {
        // Rows in columns 2 and 6 give 3 and 4 to column 2, and 5 to column 6.
        stand[k] = k - previous <= c - k ? previous : c;
      }
    }
    previous = c;
  }
  return stand;
}

std::vector<ClockChange> clock_changes(const Columns& columns) {
  std::vector<ClockChange> changes;
  int previous = -1;
  for (int c = 0; c < columns.axis.count; ++c) {
    if (!columns.has_rows[c]) continue;
    if (previous >= 0 &&
        columns.offset_last[previous] != columns.offset_first[c]) {
      changes.push_back(
          {c, columns.offset_last[previous], columns.offset_first[c]});
    } else if (columns.offset_first[c] != columns.offset_last[c]) {
      changes.push_back({c, columns.offset_first[c], columns.offset_last[c]});
    }
    previous = c;
  }
  return changes;
}

int offset_at(const Columns& columns, int column) {
  for (int d = 0; d < columns.axis.count; ++d) {
    // The search widens from the column itself; at equal distance the later column is tried first,
    // and columns without any rows give 0.
    for (int c : {column + d, column - d}) {
      if (c >= 0 && c < columns.axis.count && columns.has_rows[c]) {
        return columns.offset_first[c];
      }
    }
  }
  return 0;
}

}  // namespace plot
