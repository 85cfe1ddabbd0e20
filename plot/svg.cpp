#include "plot/svg.h"

#include <cmath>
#include <cstdio>

#include "plot/reduce.h"
#include "plot/ticks.h"
#include "plot/xml_text.h"
#include "text/message.h"

namespace plot {
namespace {

using text::fill;
using text::Language;
using text::Message;
using text::text;

constexpr Message kTitle = {"Reading log", "Relevé de mesures"};
constexpr Message kTimeAxis = {"local time, from {1}",
                               "heure locale, à partir du {1}"};
// A log with no row has no time to start from.
constexpr Message kNoTime = {"local time", "heure locale"};
constexpr text::CountedMessage kStats = {
    {"{1} reading: min {2}, mean {3}, max {4}",
     "{1} lecture : min {2}, moyenne {3}, max {4}"},
    {"{1} readings: min {2}, mean {3}, max {4}",
     "{1} lectures : min {2}, moyenne {3}, max {4}"}};
constexpr Message kRanges = {"range: {1}", "calibre : {1}"};
constexpr Message kRangeChange = {"range change", "changement de calibre"};
constexpr Message kReadings = {"readings", "lectures"};
constexpr Message kFailed = {"failed readings, by status:",
                             "lectures échouées, par état :"};
constexpr text::CountedMessage kSkipped = {
    {"{1} line skipped (not a whole row): line {2}",
     "{1} ligne ignorée (incomplète) : la ligne {2}"},
    {"{1} lines skipped (not whole rows), the first on line {2}",
     "{1} lignes ignorées (incomplètes), la première à la ligne {2}"}};
constexpr Message kMoreUnits = {"not drawn: {1}", "non tracés : {1}"};
constexpr Message kNoReadings = {"no reading in this log",
                                 "aucune lecture dans ce relevé"};

// Failed rows' colours, by their status's order of first appearance;
// none of them is the line's blue.
constexpr const char* kGapColours[] = {"#e41a1c", "#ff7f00", "#a65628",
                                       "#e6ab02", "#999999", "#f781bf",
                                       "#66a61e", "#b2182b"};
constexpr size_t kGapColourCount = sizeof kGapColours / sizeof kGapColours[0];

constexpr int kPlotTop = 58;  // within a panel
constexpr int kPlotHeight = 150;
constexpr int kHeaderHeight = 40;
// The widest a time label's character shows at 12 px (a digit of the
// common sans-serif fonts is some 7 px), and the margin kept to the
// figure's edge.
constexpr double kTickCharWidth = 8;
constexpr double kEdge = 2;

std::string fixed(double value, int decimals) {
  char text[64];
  // A display's number, or a coordinate: bounded, and never from the log's
  // text, so no pattern of its own.
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string shown = text;
  for (char& c : shown) {
    if (c == ',') c = '.';  // whatever LC_NUMERIC says
  }
  if (shown[0] == '-' && shown.find_first_not_of("-0.") == std::string::npos) {
    shown.erase(0, 1);
  }
  return shown;
}

std::string px(double value) { return fixed(value, 1); }

std::string number(double value, int decimals, Language language) {
  return text::number_in_prose(fixed(value, decimals), language);
}

std::string two(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

std::string date_text(const readings::Clock& c, Language language) {
  const std::string year = std::to_string(c.year);
  return language == Language::fr
             ? two(c.day) + "/" + two(c.month) + "/" + year
             : year + "-" + two(c.month) + "-" + two(c.day);
}

std::string tick_time(int64_t time_ms, int64_t step_ms, int64_t span_ms,
                      Language language) {
  const readings::Clock c = readings::clock_of(time_ms);
  std::string clock = two(c.hour) + ":" + two(c.minute);
  if (step_ms < 60000) clock += ":" + two(c.second);
  if (span_ms < 86400000) return clock;
  const std::string day = language == Language::fr
                              ? two(c.day) + "/" + two(c.month)
                              : two(c.month) + "-" + two(c.day);
  return day + " " + clock;
}

class Svg {
 public:
  void open(const std::string& element) { out_ += "<" + element + ">\n"; }
  void line(const std::string& element) { out_ += "<" + element + "/>\n"; }
  void text(double x, double y, const std::string& anchor, int size,
            const std::string& words, const std::string& extra = "") {
    out_ += "<text x=\"" + px(x) + "\" y=\"" + px(y) + "\" text-anchor=\"" +
            anchor + "\" font-size=\"" + std::to_string(size) + "\"" + extra +
            ">" + xml_text(words) + "</text>\n";
  }
  void close(const std::string& element) { out_ += "</" + element + ">\n"; }
  void raw(const std::string& text) { out_ += text; }
  std::string& out() { return out_; }

 private:
  std::string out_;
};

const char* gap_colour(const std::vector<uint32_t>& order, uint32_t status) {
  for (size_t i = 0; i < order.size(); ++i) {
    if (order[i] == status) return kGapColours[i % kGapColourCount];
  }
  return kGapColours[0];
}

}  // namespace

std::string figure_svg(const readings::Log& log, Language language) {
  // The units of the readings and the failed statuses, as they first come.
  std::vector<uint32_t> units, failed;
  std::vector<char> unit_seen(log.units.size()),
      status_seen(log.statuses.size());
  int64_t first = 0, last = 0;
  for (size_t i = 0; i < log.rows.size(); ++i) {
    const readings::Row& row = log.rows[i];
    if (i == 0 || row.time_ms < first) first = row.time_ms;
    if (i == 0 || row.time_ms > last) last = row.time_ms;
    if (row.has_value && !unit_seen[row.unit]) {
      unit_seen[row.unit] = 1;
      units.push_back(row.unit);
    }
    if (!row.has_value && !status_seen[row.status]) {
      status_seen[row.status] = 1;
      failed.push_back(row.status);
    }
  }
  std::string not_drawn;
  for (size_t i = kMaxPanels; i < units.size(); ++i) {
    not_drawn += (not_drawn.empty() ? "" : ", ") + log.units[units[i]];
  }
  if (units.size() > static_cast<size_t>(kMaxPanels)) units.resize(kMaxPanels);

  const TimeAxis axis{first, last, kPlotWidth};
  const int panels = units.empty() ? 1 : static_cast<int>(units.size());
  const int legend_top = kHeaderHeight + panels * kPanelHeight;
  const int height = legend_top + 64 + (log.skipped > 0 ? 20 : 0) +
                     (not_drawn.empty() ? 0 : 20);

  Svg svg;
  svg.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  svg.open("svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           std::to_string(kWidth) + "\" height=\"" + std::to_string(height) +
           "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
           std::to_string(height) + "\" font-family=\"sans-serif\"");
  svg.raw("<title>" + xml_text(text(language, kTitle)) + "</title>\n");
  svg.line("rect x=\"0\" y=\"0\" width=\"" + std::to_string(kWidth) +
           "\" height=\"" + std::to_string(height) + "\" fill=\"#ffffff\"");
  const readings::Clock start = readings::clock_of(first);
  svg.text(kWidth / 2.0, 26, "middle", 18, text(language, kTitle));
  if (units.empty()) {
    svg.text(kWidth / 2.0, kHeaderHeight + kPanelHeight / 2.0, "middle", 14,
             text(language, kNoReadings));
  }

  const TimeTicks times = time_ticks(first, last, 8);
  bool range_changed = false;  // in any panel: the legend shows the mark then
  for (size_t p = 0; p < units.size(); ++p) {
    const uint32_t unit = units[p];
    const Reduced reduced = reduce(log, unit, axis);
    range_changed |= !reduced.range_changes.empty();
    const Ticks ticks = value_ticks(reduced.low, reduced.high, 5);
    const double top = kHeaderHeight + static_cast<double>(p) * kPanelHeight;
    const double plot_top = top + kPlotTop;
    const auto y_of = [&](double v) {
      return plot_top + kPlotHeight -
             (v - ticks.low) / (ticks.high - ticks.low) * kPlotHeight;
    };
    const auto x_of = [&](double column) { return kPlotLeft + column + 0.5; };
    const std::string n = std::to_string(p + 1);
    svg.open("g id=\"panel-" + n + "\"");
    const std::string& unit_name = log.units[unit];
    // The ranges this unit was read on.
    std::string ranges;
    std::vector<char> range_seen(log.ranges.size());
    size_t range_count = 0;
    for (const readings::Row& row : log.rows) {
      if (!row.has_value || row.unit != unit || range_seen[row.range]) continue;
      range_seen[row.range] = 1;
      if (++range_count > 3) {
        ranges += "; …";
        break;
      }
      ranges += (ranges.empty() ? "" : "; ") + log.ranges[row.range];
    }
    svg.text(kPlotLeft, top + 22, "start", 15, unit_name,
             " font-weight=\"bold\"");
    svg.text(kPlotLeft + 60, top + 22, "start", 13,
             fill(text(language, kRanges), {ranges}));
    const int d = reduced.decimals;
    const std::string u = " " + unit_name;
    svg.text(kPlotLeft, top + 42, "start", 13,
             text::fill_count(language, kStats, reduced.count,
                              {number(reduced.low, d, language) + u,
                               number(reduced.mean, d + 1, language) + u,
                               number(reduced.high, d, language) + u}),
             " id=\"stats-" + n + "\"");
    svg.line("rect id=\"frame-" + n + "\" x=\"" + std::to_string(kPlotLeft) +
             "\" y=\"" + px(plot_top) + "\" width=\"" +
             std::to_string(kPlotWidth) + "\" height=\"" +
             std::to_string(kPlotHeight) +
             "\" fill=\"#ffffff\" stroke=\"#444444\" stroke-width=\"1\"");
    // The gaps first, under the grid and the line.
    svg.open("g id=\"gaps-" + n + "\"");
    for (const Gap& gap : reduced.gaps) {
      const double from = std::floor(gap.from);
      const double to = std::floor(gap.to) + 1;
      svg.line("rect x=\"" + px(kPlotLeft + from) + "\" y=\"" +
               px(plot_top + 1) + "\" width=\"" + px(to - from) +
               "\" height=\"" + std::to_string(kPlotHeight - 2) + "\" fill=\"" +
               gap_colour(failed, gap.status) + "\"");
    }
    svg.close("g");
    svg.open("g id=\"y-ticks-" + n + "\" stroke=\"#dddddd\"");
    for (double v : ticks.values) {
      const double y = y_of(v);
      svg.line("line x1=\"" + std::to_string(kPlotLeft) + "\" y1=\"" + px(y) +
               "\" x2=\"" + std::to_string(kPlotLeft + kPlotWidth) +
               "\" y2=\"" + px(y) + "\"");
    }
    svg.close("g");
    svg.open("g id=\"y-labels-" + n + "\" fill=\"#000000\"");
    for (double v : ticks.values) {
      svg.text(kPlotLeft - 6, y_of(v) + 4, "end", 12,
               number(v, ticks.decimals, language));
    }
    svg.close("g");
    svg.text(kPlotLeft - 6, plot_top - 14, "end", 12, unit_name);
    svg.open("g id=\"x-ticks-" + n + "\" stroke=\"#dddddd\"");
    for (int64_t t : times.times) {
      const double x = x_of(axis.column(t));
      svg.line("line x1=\"" + px(x) + "\" y1=\"" + px(plot_top) + "\" x2=\"" +
               px(x) + "\" y2=\"" + px(plot_top + kPlotHeight + 4) + "\"");
    }
    svg.close("g");
    svg.open("g id=\"x-labels-" + n + "\" fill=\"#000000\"");
    for (int64_t t : times.times) {
      // A label centred on a tick at the frame's edge would pass the
      // figure's: there it ends (or starts) at its tick instead.
      const std::string label =
          tick_time(t, times.step_ms, last - first, language);
      const double x = x_of(axis.column(t));
      const double half =
          kTickCharWidth * static_cast<double>(label.size()) / 2;
      const char* anchor = x + half > kWidth - kEdge ? "end"
                           : x - half < kEdge        ? "start"
                                                     : "middle";
      svg.text(x, plot_top + kPlotHeight + 17, anchor, 12, label);
    }
    svg.close("g");
    // The range changes, dashed, under the line.
    svg.open("g id=\"range-changes-" + n +
             "\" stroke=\"#555555\" stroke-dasharray=\"4,3\"");
    for (double column : reduced.range_changes) {
      const double x = x_of(column);
      svg.line("line x1=\"" + px(x) + "\" y1=\"" + px(plot_top) + "\" x2=\"" +
               px(x) + "\" y2=\"" + px(plot_top + kPlotHeight) + "\"");
    }
    svg.close("g");
    // The line: per column its first, lowest and highest in their order,
    // and last; a move (M) wherever a row of no reading came between.
    std::string path;
    for (const Column& c : reduced.columns) {
      const std::string x = px(x_of(c.index));
      path += (c.joined ? "L" : "M") + x + " " + px(y_of(c.first));
      const double a = c.low_first ? c.low : c.high;
      const double b = c.low_first ? c.high : c.low;
      if (a != c.first || b != c.first || c.last != c.first) {
        path += "V" + px(y_of(a)) + "V" + px(y_of(b)) + "V" + px(y_of(c.last));
      } else if (!c.joined) {
        // A lone point still shows.
        path += "h0.1";
      }
    }
    svg.line("path id=\"line-" + n + "\" d=\"" + path +
             "\" fill=\"none\" stroke=\"" + kLineColour +
             "\" stroke-width=\"2\" stroke-linejoin=\"round\" "
             "stroke-linecap=\"round\"");
    svg.close("g");
  }
  // The legend, of what the figure holds alone: the line, the range mark,
  // each failed status's colour.
  double x = kPlotLeft;
  const double y = legend_top + 24;
  svg.open("g id=\"legend\"");
  svg.text(kWidth / 2.0, legend_top + 2, "middle", 12,
           log.rows.empty()
               ? std::string(text(language, kNoTime))
               : fill(text(language, kTimeAxis), {date_text(start, language)}));
  if (!units.empty()) {
    svg.line("line x1=\"" + px(x) + "\" y1=\"" + px(y - 4) + "\" x2=\"" +
             px(x + 24) + "\" y2=\"" + px(y - 4) + "\" stroke=\"" +
             kLineColour + "\" stroke-width=\"2\"");
    svg.text(x + 30, y, "start", 12, text(language, kReadings),
             " id=\"legend-readings\"");
    x += 110;
  }
  if (range_changed) {
    svg.line("line x1=\"" + px(x) + "\" y1=\"" + px(y - 12) + "\" x2=\"" +
             px(x) + "\" y2=\"" + px(y + 2) +
             "\" stroke=\"#555555\" stroke-dasharray=\"4,3\"");
    svg.text(x + 8, y, "start", 12, text(language, kRangeChange),
             " id=\"legend-range-change\"");
    x += 170;
  }
  if (!failed.empty()) {
    const double failed_left = x;  // where a row of statuses wraps to
    svg.text(x, y, "start", 12, text(language, kFailed));
    x += 190;
    double row_y = y;
    for (uint32_t status : failed) {
      if (x > kWidth - 120) {
        x = failed_left;
        row_y += 18;
      }
      svg.line("rect id=\"status-" + std::to_string(status) + "\" x=\"" +
               px(x) + "\" y=\"" + px(row_y - 11) +
               "\" width=\"14\" height=\"12\" fill=\"" +
               gap_colour(failed, status) + "\"");
      svg.text(x + 18, row_y, "start", 12, log.statuses[status]);
      x += 40 + 7.0 * static_cast<double>(log.statuses[status].size());
    }
  }
  double note_y = y + 36;
  if (log.skipped > 0) {
    svg.text(kPlotLeft, note_y, "start", 12,
             text::fill_count(language, kSkipped, log.skipped,
                              {std::to_string(log.first_skipped)}),
             " id=\"skipped\"");
    note_y += 20;
  }
  if (!not_drawn.empty()) {
    svg.text(kPlotLeft, note_y, "start", 12,
             fill(text(language, kMoreUnits), {not_drawn}));
  }
  svg.close("g");
  svg.close("svg");
  return std::move(svg.out());
}

}  // namespace plot
