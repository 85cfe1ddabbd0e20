#include "plot/svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "meter/range_table.h"
#include "meter/range_words.h"
#include "plot/columns.h"
#include "plot/survey.h"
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
constexpr Message kFailedOf = {"failed: {1} of {2} rows ({3})",
                               "échouées : {1} lignes sur {2} ({3})"};
constexpr Message kFailedBy = {"failed: {1} of {2} rows ({3}):",
                               "échouées : {1} lignes sur {2} ({3}) :"};
constexpr Message kStatusCount = {"{1} {2} ({3})", "{1} {2} ({3})"};
constexpr Message kRanges = {"range: {1}", "calibre : {1}"};
constexpr Message kRangeChange = {"range change", "changement de calibre"};
constexpr Message kClockChange = {"clock change", "changement d'heure"};
constexpr Message kReadings = {"readings", "lectures"};
constexpr Message kFailedStrip = {"failed", "échecs"};
constexpr Message kOtherStatuses = {"other statuses", "autres états"};
constexpr text::CountedMessage kSkipped = {
    {"{1} line skipped (not a whole row): line {2}",
     "{1} ligne ignorée (incomplète) : la ligne {2}"},
    {"{1} lines skipped (not whole rows), the first on line {2}",
     "{1} lignes ignorées (incomplètes), la première à la ligne {2}"}};
constexpr Message kMoreUnits = {"not drawn: {1}", "non tracés : {1}"};
constexpr Message kNoReadings = {"no reading in this log",
                                 "aucune lecture dans ce relevé"};
constexpr Message kNoReadingHere = {"no reading on this port",
                                    "aucune lecture sur ce port"};

constexpr int kPlotHeight = 150;
constexpr int kStripHeight = 20;
constexpr int kHeaderHeight = 40;
constexpr int kLineStep = 17;  // between the lines of a heading
// From a panel's top to its frame's, past the heading's first two lines
// and the unit over the value labels.
constexpr int kHeadingHeight = 52;
// The widest a character of the common sans-serif fonts shows at 12 px
// (a digit is some 7 px), and the margin kept to the figure's edge.
constexpr double kCharWidth = 7.5;
constexpr double kEdge = 2;
// Below the last panel's time labels, which reach 20 px under its strip:
// the time axis's caption, then the legend's first row.
constexpr double kCaptionBaseline = 14;
constexpr double kLegendFirstRow = kCaptionBaseline + 22;
// The unit over the value labels, clear of the top label, which is
// centred on the frame's top.
constexpr double kUnitAboveFrame = 12;
constexpr const char* kRangeColour = "#555555";
constexpr const char* kClockColour = "#000000";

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

// "0.69%", "0,69 %": a share of rows, never 0 for a failure.
std::string share(uint64_t part, uint64_t whole, Language language) {
  const double percent =
      whole == 0 ? 0 : 100.0 * static_cast<double>(part) / whole;
  const std::string mark = language == Language::fr ? " %" : "%";
  if (part > 0 && percent < 0.005) {
    return "< " + number(0.01, 2, language) + mark;
  }
  return number(percent, 2, language) + mark;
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

std::string tick_time(int64_t local_ms, int64_t step_ms, int64_t span_ms,
                      Language language) {
  const readings::Clock c = readings::clock_of(local_ms);
  std::string clock = two(c.hour) + ":" + two(c.minute);
  if (step_ms < 60000) clock += ":" + two(c.second);
  if (span_ms < 86400000) return clock;
  const std::string day = language == Language::fr
                              ? two(c.day) + "/" + two(c.month)
                              : two(c.month) + "-" + two(c.day);
  return day + " " + clock;
}

// "+01:00"
std::string offset_text(int minutes) {
  const int magnitude = minutes < 0 ? -minutes : minutes;
  return (minutes < 0 ? "-" : "+") + two(magnitude / 60) + ":" +
         two(magnitude % 60);
}

// The characters a UTF-8 text shows, for its width.
double width_of(const std::string& words, double char_width = kCharWidth) {
  size_t count = 0;
  for (unsigned char c : words) count += (c & 0xC0) != 0x80;
  return char_width * static_cast<double>(count);
}

// Items joined by ", " into lines no wider than width; the first line
// begins with lead.
std::vector<std::string> wrapped(const std::string& lead,
                                 const std::vector<std::string>& items,
                                 double width) {
  std::vector<std::string> lines{lead};
  for (size_t i = 0; i < items.size(); ++i) {
    const std::string piece = (i == 0 ? " " : ", ") + items[i];
    if (width_of(lines.back() + piece) > width && !lines.back().empty()) {
      lines.back() += i == 0 ? "" : ",";
      lines.push_back(items[i]);
    } else {
      lines.back() += piece;
    }
  }
  return lines;
}

// A port's failures under a panel: in each pixel column, the share of the
// port's rows that failed, by status, stacked from the bottom in the
// table's order, each a vertical stroke as tall as its share of the strip;
// an empty column stands for the time to the nearer rows. A column of more
// than kBands statuses shows the largest, the rest as one band on top, so
// that the figure stays small whatever the log holds.
constexpr size_t kBands = 4;

struct Strip {
  std::vector<std::string> paths;  // by slot, then the rest's band
  bool merged = false;             // some column had the rest's band
};

Strip strip_of(const std::vector<uint32_t>& failed,
               const std::vector<uint32_t>& port_rows, size_t slot_count) {
  Strip strip;
  strip.paths.resize(slot_count + 1);
  // Where each path's pen stands: its last stroke's end.
  std::vector<double> pen_x(slot_count + 1, -1), pen_y(slot_count + 1, 0);
  const std::vector<int> stand = standing_for(port_rows);
  std::vector<std::pair<uint32_t, size_t>> present;  // count, slot
  for (int c = 0; c < static_cast<int>(port_rows.size()); ++c) {
    const int from = stand[c];
    if (from < 0) continue;
    present.clear();
    for (size_t k = 0; k < slot_count; ++k) {
      const uint32_t count =
          failed[static_cast<size_t>(from) * kStatusSlots + k];
      if (count > 0) present.push_back({count, k});
    }
    uint32_t rest = 0;
    if (present.size() > kBands) {
      std::stable_sort(
          present.begin(), present.end(),
          [](const auto& a, const auto& b) { return a.first > b.first; });
      for (size_t i = kBands - 1; i < present.size(); ++i)
        rest += present[i].first;
      present.resize(kBands - 1);
      std::sort(
          present.begin(), present.end(),
          [](const auto& a, const auto& b) { return a.second < b.second; });
      present.push_back({rest, slot_count});
      strip.merged = true;
    }
    double bottom = 0;
    for (const auto& [count, k] : present) {
      // Heights to a tenth of a pixel: what a screen can show.
      const double h =
          std::round(10.0 * kStripHeight * count / port_rows[from]) / 10;
      if (h <= 0) continue;
      const double top = bottom - h;
      const double x = c + 0.5;
      std::string& path = strip.paths[k];
      path += pen_x[k] < 0
                  ? "M" + px(x) + " " + px(top)
                  : "m" + fixed(x - pen_x[k], 0) + " " + px(top - pen_y[k]);
      path += "v" + px(h);
      pen_x[k] = x;
      pen_y[k] = bottom;
      bottom = top;
    }
  }
  return strip;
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

}  // namespace

struct Figure::State {
  Survey survey;
  std::optional<Columns> columns;
  std::vector<StatusLook> looks;  // by the log's status numbers
  StatusLook others;              // the statuses past the slots

  // The look of a status: its own, or grey and hatched under its keyword.
  StatusLook look(const readings::Log& lists, uint32_t status) const {
    if (status < looks.size() && !looks[status].colour.empty()) {
      return looks[status];
    }
    return StatusLook{
        "#999999", true,
        status < lists.statuses.size() ? lists.statuses[status] : std::string(),
        1 << 20};
  }
  // A slot's fill: its colour, or its hatching's pattern.
  std::string fill_of(const StatusLook& look, size_t slot) const {
    return look.hatched ? "url(#hatch-" + std::to_string(slot) + ")"
                        : look.colour;
  }
};

Figure::Figure() : state_(std::make_unique<State>()) {}
Figure::~Figure() = default;

void Figure::survey(const readings::Row& row) { state_->survey.take(row); }

void Figure::start_drawing(const readings::Log& lists,
                           const std::vector<StatusLook>& looks) {
  State& s = *state_;
  s.survey.finish();
  s.looks = looks;
  s.others = StatusLook{"#999999", true, "", 1 << 21};
  // The failed statuses in their table's order, the same in every figure.
  std::vector<uint32_t> order = s.survey.failed_statuses;
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    return s.look(lists, a).order < s.look(lists, b).order;
  });
  s.columns.emplace(s.survey, kPlotWidth, order);
}

void Figure::place(const readings::Row& row) {
  if (state_->columns) state_->columns->take(state_->survey, row);
}

std::string Figure::svg(const readings::Log& lists, Language language) const {
  const State& s = *state_;
  const Survey& survey = s.survey;
  const Columns& columns = *s.columns;
  const auto name_of = [&](const std::vector<std::string>& list, uint32_t i) {
    return i < list.size() ? list[i] : std::string();
  };
  // A range in the figure's language, whatever the rows' own; the rows'
  // words only for a code the meter's table does not know.
  const auto range_name = [&](const RangeSeen& range) {
    return range.code >= 0 && range.code <= 0xFF &&
                   meter::find_range(
                       static_cast<meter::RangeCode>(range.code)) != nullptr
               ? meter::range_in_words(
                     static_cast<meter::RangeCode>(range.code), language)
               : name_of(lists.ranges, range.word);
  };
  const size_t slot_count =
      std::min(survey.failed_statuses.size(), kStatusSlots);
  std::vector<StatusLook> slot_looks;
  for (size_t k = 0; k < slot_count; ++k) {
    StatusLook look =
        k + 1 == kStatusSlots && survey.failed_statuses.size() > kStatusSlots
            ? s.others
            : s.look(lists, columns.slots[k]);
    if (look.name.empty()) look.name = text(language, kOtherStatuses);
    slot_looks.push_back(look);
  }
  // Past the slots: the band of the statuses a column had too many of.
  slot_looks.push_back(s.others);
  slot_looks.back().name = text(language, kOtherStatuses);

  std::vector<Strip> strips;
  bool merged = false;
  for (const PanelSurvey& panel : survey.panels) {
    const int port = survey.port_of(panel.port);
    strips.push_back(strip_of(columns.port_failed[port],
                              columns.port_rows[port], slot_count));
    merged |= strips.back().merged;
  }

  // Each panel's heading: its failures' line, wrapped to the width.
  const double text_width = kWidth - kPlotLeft - 20;
  std::vector<std::vector<std::string>> failure_lines;
  std::vector<double> panel_tops;
  double top = kHeaderHeight;
  for (const PanelSurvey& panel : survey.panels) {
    const PortSurvey& port = survey.ports[survey.port_of(panel.port)];
    std::vector<std::string> items;
    for (size_t k = 0; k < slot_count; ++k) {
      uint64_t count = 0;
      for (const auto& [status, n] : port.by_status) {
        if (columns.slot_of(status) == k) count += n;
      }
      if (count == 0) continue;
      items.push_back(fill(text(language, kStatusCount),
                           {slot_looks[k].name, std::to_string(count),
                            share(count, port.rows, language)}));
    }
    const std::string lead =
        fill(text(language, items.empty() ? kFailedOf : kFailedBy),
             {std::to_string(port.failed), std::to_string(port.rows),
              share(port.failed, port.rows, language)});
    failure_lines.push_back(wrapped(lead, items, text_width));
    panel_tops.push_back(top);
    top += kHeadingHeight +
           kLineStep * static_cast<double>(failure_lines.back().size()) +
           kPlotHeight + 4 + kStripHeight + 26;
  }
  if (survey.panels.empty()) top += 240;
  const double legend_top = top;

  // The legend's items, wrapped to the width: what the figure holds alone.
  struct Item {
    std::string kind;  // line, range, clock, or a slot's number
    std::string words;
    std::string id;
    double width;
  };
  std::vector<Item> items;
  bool range_changed = false;
  for (size_t p = 0; p < survey.panels.size(); ++p) {
    range_changed |= !range_changes(columns.panels[p]).empty();
  }
  const std::vector<ClockChange> clocks = clock_changes(columns);
  bool any_reading = false;
  for (const PanelSurvey& panel : survey.panels) any_reading |= !panel.none;
  if (any_reading) {
    items.push_back({"line", text(language, kReadings), "legend-readings", 0});
  }
  if (range_changed) {
    items.push_back(
        {"range", text(language, kRangeChange), "legend-range-change", 0});
  }
  if (!clocks.empty()) {
    items.push_back(
        {"clock", text(language, kClockChange), "legend-clock-change", 0});
  }
  for (size_t k = 0; k < slot_count; ++k) {
    items.push_back({std::to_string(k), slot_looks[k].name,
                     "legend-status-" + std::to_string(k), 0});
  }
  if (merged) {
    items.push_back({std::to_string(slot_count), text(language, kOtherStatuses),
                     "legend-status-others", 0});
  }
  double x = kPlotLeft;
  int legend_rows = items.empty() ? 0 : 1;
  for (Item& item : items) {
    item.width = 34 + width_of(item.words) + 16;
    if (x + item.width > kWidth - kEdge && x > kPlotLeft) {
      x = kPlotLeft;
      ++legend_rows;
    }
    x += item.width;
  }
  std::string not_drawn;
  for (const auto& [port, unit] : survey.not_drawn) {
    not_drawn += (not_drawn.empty() ? "" : ", ") +
                 (unit == kNoUnit ? name_of(lists.ports, port)
                                  : name_of(lists.units, unit) + " (" +
                                        name_of(lists.ports, port) + ")");
  }
  if (survey.not_drawn_count > survey.not_drawn.size()) not_drawn += ", …";
  const double notes_top = legend_top + kLegendFirstRow + 20.0 * legend_rows;
  const int height =
      static_cast<int>(std::ceil(notes_top + 8 + (lists.skipped > 0 ? 20 : 0) +
                                 (not_drawn.empty() ? 0 : 20)));

  Svg svg;
  svg.raw("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  svg.open("svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           std::to_string(kWidth) + "\" height=\"" + std::to_string(height) +
           "\" viewBox=\"0 0 " + std::to_string(kWidth) + " " +
           std::to_string(height) + "\" font-family=\"sans-serif\"");
  svg.raw("<title>" + xml_text(text(language, kTitle)) + "</title>\n");
  // The hatched statuses' patterns: their colour crossed by white.
  svg.open("defs");
  for (size_t k = 0; k < slot_looks.size(); ++k) {
    if (!slot_looks[k].hatched || (k == slot_count && !merged)) continue;
    svg.open("pattern id=\"hatch-" + std::to_string(k) +
             "\" width=\"6\" height=\"6\" patternUnits=\"userSpaceOnUse\" "
             "patternTransform=\"rotate(45)\"");
    svg.line("rect width=\"6\" height=\"6\" fill=\"" + slot_looks[k].colour +
             "\"");
    svg.line("rect width=\"2\" height=\"6\" fill=\"#ffffff\"");
    svg.close("pattern");
  }
  svg.close("defs");
  svg.line("rect x=\"0\" y=\"0\" width=\"" + std::to_string(kWidth) +
           "\" height=\"" + std::to_string(height) + "\" fill=\"#ffffff\"");
  svg.text(kWidth / 2.0, 26, "middle", 18, text(language, kTitle));
  if (survey.panels.empty()) {
    svg.text(kWidth / 2.0, kHeaderHeight + 120, "middle", 14,
             text(language, kNoReadings));
  }

  // The time axis in true instants, its ticks on round steps of the first
  // row's clock, each labelled by the clock in force where it falls.
  const int64_t first_offset_ms =
      survey.first_local_ms - survey.first_ms;  // 0 without offsets
  const TimeTicks times = time_ticks(survey.first_ms + first_offset_ms,
                                     survey.last_ms + first_offset_ms, 8);
  const auto x_of = [&](double column) { return kPlotLeft + column + 0.5; };
  for (size_t p = 0; p < survey.panels.size(); ++p) {
    const PanelSurvey& panel = survey.panels[p];
    const int port_index = survey.port_of(panel.port);
    const std::vector<Cell>& cells = columns.panels[p];
    const std::vector<uint32_t>& port_rows = columns.port_rows[port_index];
    const double panel_top = panel_tops[p];
    const double plot_top =
        panel_top + kHeadingHeight +
        kLineStep * static_cast<double>(failure_lines[p].size());
    const double strip_top = plot_top + kPlotHeight + 4;
    const double strip_bottom = strip_top + kStripHeight;
    const Ticks ticks = value_ticks(panel.low, panel.high, 5);
    const auto y_of = [&](double v) {
      return plot_top + kPlotHeight -
             (v - ticks.low) / (ticks.high - ticks.low) * kPlotHeight;
    };
    const std::string n = std::to_string(p + 1);
    svg.open("g id=\"panel-" + n + "\"");
    // The heading: the unit (the range's words for the diode test, which
    // has none), the port and the ranges; the readings; the failures.
    const std::string unit_name = panel.none ? name_of(lists.ports, panel.port)
                                  : name_of(lists.units, panel.unit).empty()
                                      ? range_name(panel.first_range)
                                      : name_of(lists.units, panel.unit);
    svg.text(kPlotLeft, panel_top + 20, "start", 15, unit_name,
             " font-weight=\"bold\" id=\"unit-" + n + "\"");
    std::string ranges;
    for (size_t r = 0; r < panel.ranges.size(); ++r) {
      if (r == kNamedRanges) {
        ranges += "; …";
        break;
      }
      ranges += (r == 0 ? "" : "; ") + range_name(panel.ranges[r]);
    }
    const std::string port_words =
        panel.none ? std::string()
                   : name_of(lists.ports, panel.port) +
                         (ranges.empty()
                              ? std::string()
                              : "  " + fill(text(language, kRanges), {ranges}));
    svg.text(kPlotLeft + width_of(unit_name, 10) + 14, panel_top + 20, "start",
             13, port_words, " id=\"port-" + n + "\"");
    if (panel.none) {
      svg.text(kPlotLeft, panel_top + 38, "start", 13,
               text(language, kNoReadingHere), " id=\"stats-" + n + "\"");
    } else {
      const int d = panel.decimals;
      const std::string u = name_of(lists.units, panel.unit).empty()
                                ? std::string()
                                : " " + name_of(lists.units, panel.unit);
      const double mean = panel.sum / static_cast<double>(panel.count);
      svg.text(kPlotLeft, panel_top + 38, "start", 13,
               text::fill_count(language, kStats, panel.count,
                                {number(panel.low, d, language) + u,
                                 number(mean, d + 1, language) + u,
                                 number(panel.high, d, language) + u}),
               " id=\"stats-" + n + "\"");
    }
    for (size_t l = 0; l < failure_lines[p].size(); ++l) {
      svg.text(kPlotLeft, panel_top + 38 + kLineStep * (l + 1.0), "start", 13,
               failure_lines[p][l],
               l == 0 ? " id=\"failed-" + n + "\"" : std::string());
    }
    svg.line("rect id=\"frame-" + n + "\" x=\"" + std::to_string(kPlotLeft) +
             "\" y=\"" + px(plot_top) + "\" width=\"" +
             std::to_string(kPlotWidth) + "\" height=\"" +
             std::to_string(kPlotHeight) +
             "\" fill=\"#ffffff\" stroke=\"#444444\" stroke-width=\"1\"");
    // The strip's border outside its height, so that a sliver of failures
    // at its bottom is never under it.
    svg.line("rect id=\"strip-" + n + "\" x=\"" + px(kPlotLeft - 0.5) +
             "\" y=\"" + px(strip_top - 0.5) + "\" width=\"" +
             std::to_string(kPlotWidth + 1) + "\" height=\"" +
             std::to_string(kStripHeight + 1) +
             "\" fill=\"#ffffff\" stroke=\"#444444\" stroke-width=\"1\"");
    svg.text(kPlotLeft - 6, strip_top + 14, "end", 11,
             text(language, kFailedStrip));
    // The failures' strip, under the frame.
    svg.open("g id=\"failures-" + n + "\" transform=\"translate(" +
             std::to_string(kPlotLeft) + " " + px(strip_bottom) +
             ")\" stroke-width=\"1\"");
    const Strip& strip = strips[p];
    for (size_t k = 0; k <= slot_count; ++k) {
      if (strip.paths[k].empty()) continue;
      const StatusLook& look = slot_looks[k];
      svg.line("path id=\"failures-" + n + "-" + std::to_string(k) + "\" d=\"" +
               strip.paths[k] + "\" fill=\"none\" stroke=\"" +
               s.fill_of(look, k) + "\"");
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
    if (!panel.none) {
      for (double v : ticks.values) {
        svg.text(kPlotLeft - 6, y_of(v) + 4, "end", 12,
                 number(v, ticks.decimals, language));
      }
    }
    svg.close("g");
    if (!panel.none) {
      svg.text(kPlotLeft - 6, plot_top - kUnitAboveFrame, "end", 12,
               name_of(lists.units, panel.unit));
    }
    svg.open("g id=\"x-ticks-" + n + "\" stroke=\"#dddddd\"");
    for (int64_t t : times.times) {
      const double x = x_of(columns.axis.x(t - first_offset_ms));
      // Over the readings, and a tick under the strip: the strip holds the
      // failures' ink alone.
      svg.line("line x1=\"" + px(x) + "\" y1=\"" + px(plot_top) + "\" x2=\"" +
               px(x) + "\" y2=\"" + px(plot_top + kPlotHeight) + "\"");
      svg.line("line x1=\"" + px(x) + "\" y1=\"" + px(strip_bottom) +
               "\" x2=\"" + px(x) + "\" y2=\"" + px(strip_bottom + 4) + "\"");
    }
    svg.close("g");
    svg.open("g id=\"x-labels-" + n + "\" fill=\"#000000\"");
    for (int64_t t : times.times) {
      const int64_t instant = t - first_offset_ms;
      const int column = columns.axis.column(instant);
      const int64_t local =
          instant + static_cast<int64_t>(offset_at(columns, column)) * 60000;
      // A label centred on a tick at the frame's edge would pass the
      // figure's: there it ends (or starts) at its tick instead.
      const std::string label = tick_time(
          local, times.step_ms, survey.last_ms - survey.first_ms, language);
      const double x = x_of(columns.axis.x(instant));
      const double half = width_of(label, 8) / 2;
      const char* anchor = x + half > kWidth - kEdge ? "end"
                           : x - half < kEdge        ? "start"
                                                     : "middle";
      svg.text(x, strip_bottom + 17, anchor, 12, label);
    }
    svg.close("g");
    // The range changes, dashed, and the clock changes, dotted, with the
    // offsets either side, under the line.
    svg.open("g id=\"range-changes-" + n + "\" stroke=\"" +
             std::string(kRangeColour) + "\" stroke-dasharray=\"4,3\"");
    for (int column : range_changes(cells)) {
      const double x = x_of(column);
      svg.line("line x1=\"" + px(x) + "\" y1=\"" + px(plot_top) + "\" x2=\"" +
               px(x) + "\" y2=\"" + px(plot_top + kPlotHeight) + "\"");
    }
    svg.close("g");
    svg.open("g id=\"clock-changes-" + n + "\"");
    for (const ClockChange& change : clocks) {
      const double x = x_of(change.column);
      svg.line("line x1=\"" + px(x) + "\" y1=\"" + px(plot_top) + "\" x2=\"" +
               px(x) + "\" y2=\"" + px(strip_bottom) + "\" stroke=\"" +
               kClockColour +
               "\" stroke-width=\"1.5\" stroke-dasharray=\"1,3\"");
      const std::string words =
          offset_text(change.from) + " \xE2\x86\x92 " + offset_text(change.to);
      const bool right = x + 6 + width_of(words, 6.5) < kWidth - kEdge;
      svg.text(right ? x + 4 : x - 4, plot_top + 12, right ? "start" : "end",
               11, words);
    }
    svg.close("g");
    // The line: per column its first, lowest and highest in their order,
    // and last; a move (M) where the line breaks. A column alone is a dot.
    std::string path, dots;
    for (const LinePiece& piece : line_pieces(cells, port_rows)) {
      for (int c = piece.from; c <= piece.to; ++c) {
        const Cell& cell = cells[c];
        if (cell.count == 0) continue;
        const std::string x = px(x_of(c));
        path += (c == piece.from ? "M" : "L") + x + " " + px(y_of(cell.first));
        const bool low_first = cell.low_at <= cell.high_at;
        const double a = low_first ? cell.low : cell.high;
        const double b = low_first ? cell.high : cell.low;
        if (a != cell.first || b != cell.first || cell.last != cell.first) {
          path +=
              "V" + px(y_of(a)) + "V" + px(y_of(b)) + "V" + px(y_of(cell.last));
        }
      }
      if (piece.from == piece.to &&
          cells[piece.from].low == cells[piece.from].high) {
        dots += "M" + px(x_of(piece.from)) + " " +
                px(y_of(cells[piece.from].first)) + "h0.01";
      }
    }
    svg.line("path id=\"line-" + n + "\" d=\"" + path +
             "\" fill=\"none\" stroke=\"" + kLineColour +
             "\" stroke-width=\"2\" stroke-linejoin=\"round\" "
             "stroke-linecap=\"round\"");
    if (!dots.empty()) {
      svg.line("path id=\"points-" + n + "\" d=\"" + dots +
               "\" fill=\"none\" stroke=\"" + kLineColour +
               "\" stroke-width=\"5\" stroke-linecap=\"round\"");
    }
    svg.close("g");
  }

  // The legend.
  svg.open("g id=\"legend\"");
  svg.text(kWidth / 2.0, legend_top + kCaptionBaseline, "middle", 12,
           survey.rows == 0
               ? std::string(text(language, kNoTime))
               : fill(text(language, kTimeAxis),
                      {date_text(readings::clock_of(survey.first_local_ms),
                                 language)}));
  x = kPlotLeft;
  double y = legend_top + kLegendFirstRow;
  for (const Item& item : items) {
    if (x + item.width > kWidth - kEdge && x > kPlotLeft) {
      x = kPlotLeft;
      y += 20;
    }
    if (item.kind == "line") {
      svg.line("line x1=\"" + px(x) + "\" y1=\"" + px(y - 4) + "\" x2=\"" +
               px(x + 24) + "\" y2=\"" + px(y - 4) + "\" stroke=\"" +
               kLineColour + "\" stroke-width=\"2\"");
    } else if (item.kind == "range" || item.kind == "clock") {
      const bool range = item.kind == "range";
      svg.line("line x1=\"" + px(x + 12) + "\" y1=\"" + px(y - 12) +
               "\" x2=\"" + px(x + 12) + "\" y2=\"" + px(y + 2) +
               "\" stroke=\"" + (range ? kRangeColour : kClockColour) +
               "\" stroke-dasharray=\"" + (range ? "4,3" : "1,3") +
               "\" stroke-width=\"1.5\"");
    } else {
      const size_t k = static_cast<size_t>(std::stoul(item.kind));
      svg.open("g id=\"" + item.id + "\"");
      // The log's own keyword, for whoever looks it up in the log.
      svg.raw("<title>" +
              xml_text(k < slot_count && k < columns.slots.size() &&
                               !(k + 1 == kStatusSlots &&
                                 survey.failed_statuses.size() > kStatusSlots)
                           ? name_of(lists.statuses, columns.slots[k])
                           : slot_looks[k].name) +
              "</title>\n");
      svg.line("rect x=\"" + px(x) + "\" y=\"" + px(y - 12) +
               "\" width=\"24\" height=\"14\" fill=\"" +
               s.fill_of(slot_looks[k], k) +
               "\" stroke=\"#444444\" stroke-width=\"0.5\"");
      svg.text(x + 30, y, "start", 12, item.words);
      svg.close("g");
      x += item.width;
      continue;
    }
    svg.text(x + 30, y, "start", 12, item.words, " id=\"" + item.id + "\"");
    x += item.width;
  }
  double note_y = notes_top + 8;
  if (lists.skipped > 0) {
    svg.text(kPlotLeft, note_y, "start", 12,
             text::fill_count(language, kSkipped, lists.skipped,
                              {std::to_string(lists.first_skipped)}),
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

std::string figure_svg(const readings::Log& log,
                       const std::vector<StatusLook>& looks,
                       Language language) {
  Figure figure;
  for (const readings::Row& row : log.rows) figure.survey(row);
  figure.start_drawing(log, looks);
  for (const readings::Row& row : log.rows) figure.place(row);
  return figure.svg(log, language);
}

}  // namespace plot
