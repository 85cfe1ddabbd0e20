// The first pass over a log's rows: what the figure will hold, before any
// pixel. Its time span, its panels (one per port and unit, the units a
// port read in the order they came), each panel's readings' range of
// values, and each port's failed rows by status. Rows may come in any
// order: nothing here depends on it, and nothing grows with the rows.
#ifndef PLOT_SURVEY_H_
#define PLOT_SURVEY_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "readings/log_read.h"

namespace plot {

/// At most this many panels: the others are said, not drawn.
inline constexpr int kMaxPanels = 8;
/// A port's rows that had no reading.
inline constexpr uint32_t kNoUnit = UINT32_MAX;
/// The most ranges a panel's heading names.
inline constexpr size_t kNamedRanges = 3;

/// A range a panel's readings were on: its code (-1 when the reply was not
/// decoded) and the row's words for it (into Log::ranges).
struct RangeSeen {
  int code = -1;
  uint32_t word = 0;
};

/// A panel: the readings of one unit on one port, or the rows of a port
/// that has no reading at all (none true).
struct PanelSurvey {
  uint32_t port = 0;
  uint32_t unit = 0;
  bool none = false;
  uint64_t count = 0;  // readings
  double low = 0, high = 0, sum = 0;
  int decimals = 0;               // the most the readings show
  std::vector<RangeSeen> ranges;  // up to kNamedRanges + 1, as they came
  RangeSeen first_range;          // of its first reading
};

/// The rows of one port: all of them, and the failed ones by status.
struct PortSurvey {
  uint32_t port = 0;
  uint64_t rows = 0;
  uint64_t failed = 0;
  std::vector<std::pair<uint32_t, uint64_t>> by_status;  // status, count
};

struct Survey {
  uint64_t rows = 0;
  int64_t first_ms = 0, last_ms = 0;  // the rows' true instants
  int64_t first_local_ms = 0;         // the local time of the earliest
  std::vector<PanelSurvey> panels;    // at most kMaxPanels, by port
  std::vector<PortSurvey> ports;      // every port; after finish(), the drawn
  // The port and unit of panels not drawn: kNoUnit for a port that had
  // no reading.
  std::vector<std::pair<uint32_t, uint32_t>> not_drawn;
  uint64_t not_drawn_count = 0;
  std::vector<uint32_t> failed_statuses;  // as they first came
  bool any_offset = false;                // a row said its clock's offset

  /// Takes one row into the survey.
  void take(const readings::Row& row);
  /// After the last row: the panels in their order, a port's together.
  void finish();
  /// The panel of a row's readings, or -1: not drawn, or no reading.
  int panel_of(uint32_t port, uint32_t unit) const;
  /// The port's entry, or -1 for a port of no drawn panel.
  int port_of(uint32_t port) const;

 private:
  std::vector<uint32_t> port_order_;  // ports, as they first came
  mutable int last_panel_ = -1;
  size_t last_port_ = SIZE_MAX;
};

}  // namespace plot

#endif  // PLOT_SURVEY_H_
