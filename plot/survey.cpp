/*
 * Learns from one walk over the rows what the drawing must know beforehand: the time span, the
 * panels (a port and unit with readings), the ports with their failures, and what found no room.
 * Call take for each row, then finish once. Because finish adds panels for ports that only failed,
 * drops ports without a panel and sorts both lists, an index from panel_of or port_of taken before
 * it no longer holds afterwards.
 */
#include "plot/survey.h"

#include <algorithm>

namespace plot {
namespace {

constexpr size_t kNotDrawnNamed = 12;  // the most the note names

// The panel of this port and unit, or -1.
int find_panel(const std::vector<PanelSurvey>& panels, uint32_t port,
               uint32_t unit, bool none) {
  for (size_t i = 0; i < panels.size(); ++i) {
    // A panel without readings is matched by its port alone; the flag must agree too, so a search
    // for a unit's readings never returns such a panel.
    if (panels[i].port == port && panels[i].none == none &&
        (none || panels[i].unit == unit)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

}  // namespace

int Survey::panel_of(uint32_t port, uint32_t unit) const {
  // Rows mostly repeat the panel of the row before.
  if (last_panel_ >= 0 && panels[last_panel_].port == port &&
      panels[last_panel_].unit == unit && !panels[last_panel_].none) {
    return last_panel_;
  }
  const int found = find_panel(panels, port, unit, false);
  if (found >= 0) last_panel_ = found;
  return found;
}

int Survey::port_of(uint32_t port) const {
  for (size_t i = 0; i < ports.size(); ++i) {
    if (ports[i].port == port) return static_cast<int>(i);
  }
  return -1;
}

void Survey::take(const readings::Row& row) {
  if (rows == 0 || row.instant_ms < first_ms) {
    // The local time is that of the row with the earliest instant, not the lowest local time,
    // which a clock put back could give to a later row.
    first_ms = row.instant_ms;
    first_local_ms = row.time_ms;
  }
  if (rows == 0 || row.instant_ms > last_ms) last_ms = row.instant_ms;
  ++rows;
  any_offset |= row.has_offset;
  if (std::find(port_order_.begin(), port_order_.end(), row.port) ==
          port_order_.end() &&
      port_order_.size() < readings::kNamesMax) {
    port_order_.push_back(row.port);
  }
  if (!row.has_value) {
    if (std::find(failed_statuses.begin(), failed_statuses.end(), row.status) ==
        failed_statuses.end()) {
      failed_statuses.push_back(row.status);
    }
  } else {
    int at = panel_of(row.port, row.unit);
    if (at < 0 && panels.size() < static_cast<size_t>(kMaxPanels)) {
      PanelSurvey panel;
      panel.port = row.port;
      panel.unit = row.unit;
      // Both bounds start at the first reading; starting from 0, a panel of 5.1 and 5.3 would get
      // a low of 0.
      panel.low = panel.high = row.value;
      panel.first_range = {row.range_code, row.range};
      panels.push_back(panel);
      at = static_cast<int>(panels.size()) - 1;
    }
    if (at < 0) {
      const std::pair<uint32_t, uint32_t> key{row.port, row.unit};
      if (std::find(not_drawn.begin(), not_drawn.end(), key) ==
          not_drawn.end()) {
        ++not_drawn_count;
        if (not_drawn.size() < kNotDrawnNamed) not_drawn.push_back(key);
      }
    } else {
      PanelSurvey& panel = panels[at];
      ++panel.count;
      panel.sum += row.value;
      panel.low = std::min(panel.low, row.value);
      panel.high = std::max(panel.high, row.value);
      panel.decimals = std::max(panel.decimals, row.decimals);
      // A decoded range is one by its code, whatever the row's words.
      const auto same = [&](const RangeSeen& seen) {
        return row.range_code >= 0 ? seen.code == row.range_code
                                   : seen.code < 0 && seen.word == row.range;
      };
      // The list may grow to one entry past kNamedRanges, enough to tell that there were more than
      // that.
      if (panel.ranges.size() <= kNamedRanges &&
          std::none_of(panel.ranges.begin(), panel.ranges.end(), same)) {
        panel.ranges.push_back({row.range_code, row.range});
      }
    }
  }
  // The port's counts; a port is drawn once it has a panel, which the
  // failed rows of a port without readings get in finish().
  if (last_port_ >= ports.size() || ports[last_port_].port != row.port) {
    // The size stands for not found. When the port is new, the push below puts it at just that
    // index, so last_port_ is valid either way.
    last_port_ = ports.size();
    for (size_t i = 0; i < ports.size(); ++i) {
      if (ports[i].port == row.port) last_port_ = i;
    }
    if (last_port_ == ports.size())
      ports.push_back(PortSurvey{row.port, 0, 0, {}});
  }
  PortSurvey* port = &ports[last_port_];
  ++port->rows;
  if (row.has_value) return;
  ++port->failed;
  for (auto& entry : port->by_status) {
    if (entry.first == row.status) {
      ++entry.second;
      return;
    }
  }
  // Once kNamesMax statuses are listed, a new one counts in failed alone, so the by_status counts
  // can add up to less than failed.
  if (port->by_status.size() < readings::kNamesMax) {
    port->by_status.push_back({row.status, 1});
  }
}

void Survey::finish() {
  // A port that failed throughout still has its panel, where there is
  // room; a port with no panel is not drawn.
  for (const PortSurvey& port : ports) {
    if (find_panel(panels, port.port, 0, false) >= 0) continue;
    bool has_readings = false;
    for (const PanelSurvey& panel : panels)
      has_readings |= panel.port == port.port;
    if (has_readings) continue;
    if (panels.size() < static_cast<size_t>(kMaxPanels)) {
      PanelSurvey panel;
      panel.port = port.port;
      panel.none = true;
      panels.push_back(panel);
    } else {
      ++not_drawn_count;
      if (not_drawn.size() < kNotDrawnNamed) {
        not_drawn.push_back({port.port, kNoUnit});
      }
    }
  }
  ports.erase(std::remove_if(ports.begin(), ports.end(),
                             [&](const PortSurvey& port) {
                               for (const PanelSurvey& panel : panels) {
                                 if (panel.port == port.port) return false;
                               }
                               return true;
                             }),
              ports.end());
  // A port's panels together, the ports as they first came.
  const auto rank = [&](uint32_t port) {
    // A port that found no room in port_order_ ranks as the list's size, behind the listed ones.
    return std::find(port_order_.begin(), port_order_.end(), port) -
           port_order_.begin();
  };
  // Being stable, the sort keeps a port's panels in the order they were added: port 1 unit 10,
  // port 2 unit 10, port 1 unit 20 become port 1's two, then port 2's.
  std::stable_sort(panels.begin(), panels.end(),
                   [&](const PanelSurvey& a, const PanelSurvey& b) {
                     return rank(a.port) < rank(b.port);
                   });
  std::stable_sort(ports.begin(), ports.end(),
                   [&](const PortSurvey& a, const PortSurvey& b) {
                     return rank(a.port) < rank(b.port);
                   });
  // The remembered indexes belong to the order before the sorting; with -1 and SIZE_MAX the next
  // lookup searches afresh.
  last_panel_ = -1;
  last_port_ = SIZE_MAX;
}

}  // namespace plot
