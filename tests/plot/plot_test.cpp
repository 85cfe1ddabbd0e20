// The figure of a log: the reduction to pixel columns, the ticks, and the
// SVG document's structure.
#include <gtest/gtest.h>

#include <string>

#include "plot/reduce.h"
#include "plot/svg.h"
#include "plot/ticks.h"
#include "plot/xml_text.h"
#include "readings/log_read.h"

namespace {

using readings::Log;
using readings::Row;

// A log of one unit, one row a second: NaN for a failed row.
Log log_of(const std::vector<double>& values) {
  Log log;
  log.units = {"V", ""};
  log.ranges = {"2 V"};
  log.statuses = {"ok", "no_reply"};
  for (size_t i = 0; i < values.size(); ++i) {
    Row row{};
    row.time_ms = static_cast<int64_t>(i) * 1000;
    row.has_value = values[i] == values[i];
    row.value = row.has_value ? values[i] : 0;
    row.unit = row.has_value ? 0 : 1;
    row.status = row.has_value ? 0 : 1;
    row.range_code = 1;
    log.rows.push_back(row);
  }
  return log;
}

constexpr double kFailed = __builtin_nan("");

TEST(Reduce, EveryColumnKeepsItsSpikeAndTheLineBreaksAtGaps) {
  // 100 readings on 10 columns: a spike up in the third column, one down
  // in the seventh, a failed row in the fifth.
  std::vector<double> values(100, 1.0);
  values[25] = 9.0;
  values[66] = -4.0;
  values[45] = kFailed;
  const Log log = log_of(values);
  const plot::TimeAxis axis{0, 99000, 10};
  const plot::Reduced r = plot::reduce(log, 0, axis);
  EXPECT_EQ(r.count, 99u);
  EXPECT_DOUBLE_EQ(r.high, 9.0);
  EXPECT_DOUBLE_EQ(r.low, -4.0);
  // Column 4 holds the failed row: the line breaks there, and it is split
  // in two columns' worth at most.
  ASSERT_LE(r.columns.size(), 11u);
  bool spike_up = false, spike_down = false;
  int moves = 0;
  for (const plot::Column& c : r.columns) {
    spike_up |= c.high == 9.0;
    spike_down |= c.low == -4.0;
    moves += c.joined ? 0 : 1;
  }
  EXPECT_TRUE(spike_up && spike_down);
  EXPECT_EQ(moves, 2);  // the start, and after the gap
  ASSERT_EQ(r.gaps.size(), 1u);
  EXPECT_EQ(r.gaps[0].status, 1u);
  EXPECT_GE(r.gaps[0].to, r.gaps[0].from);
  EXPECT_NEAR(r.gaps[0].from, 45 * 9.0 / 99, 0.1);
}

TEST(Reduce, AMillionRowsStayWithinTheColumns) {
  std::vector<double> values(1000000);
  for (size_t i = 0; i < values.size(); ++i) {
    values[i] = (i % 7 == 0 || i % 11 == 0) ? kFailed : double(i % 100);
  }
  const Log log = log_of(values);
  const plot::Reduced r =
      plot::reduce(log, 0, {0, int64_t(values.size() - 1) * 1000, 880});
  EXPECT_LE(r.columns.size(), 2 * 880u);  // a column split once by a gap
  EXPECT_LE(r.gaps.size(), 880u);
  const std::string svg = plot::figure_svg(log, text::Language::en);
  EXPECT_LT(svg.size(), 1000000u);
}

TEST(Reduce, SparseGapsReachHalfWayToTheirNeighbours) {
  const Log log = log_of({1, 2, kFailed, 4, 5});
  const plot::Reduced r = plot::reduce(log, 0, {0, 4000, 401});
  ASSERT_EQ(r.gaps.size(), 1u);
  EXPECT_DOUBLE_EQ(r.gaps[0].from, 150);
  EXPECT_DOUBLE_EQ(r.gaps[0].to, 250);
}

TEST(Reduce, AClockPutBackBreaksTheLine) {
  Log log = log_of({1, 2, 3, 4, 5});
  log.rows[3].time_ms = 1500;  // after 3 at 2000
  log.rows[4].time_ms = 2500;
  const plot::Reduced r = plot::reduce(log, 0, {0, 2500, 251});
  ASSERT_EQ(r.columns.size(), 5u);
  EXPECT_TRUE(r.columns[2].joined);
  EXPECT_FALSE(r.columns[3].joined);
  EXPECT_TRUE(r.columns[4].joined);
}

TEST(Reduce, ARangeChangeBreaksTheLineAndStaysMarked) {
  // 5.1 V on 20 V, then 1.3 V on 2 V: no line from one to the other, in
  // columns of their own and within one column alike.
  for (int columns : {5, 1}) {
    SCOPED_TRACE(columns);
    Log log = log_of({5.1, 5.1, 1.3, 1.3});
    log.rows[0].range_code = log.rows[1].range_code = 2;
    const plot::Reduced r = plot::reduce(log, 0, {0, 3000, columns});
    ASSERT_EQ(r.range_changes.size(), 1u);
    int moves = 0;
    for (const plot::Column& c : r.columns) moves += c.joined ? 0 : 1;
    EXPECT_EQ(moves, 2);  // the start, and at the range change
  }
}

TEST(Ticks, RoundStepsThatCoverTheSpan) {
  struct Case {
    double low, high, step;
    int decimals;
  } cases[] = {{0.9, 1.5, 0.2, 1},
               {0, 1999, 500, 0},
               {-20.5, 20.5, 10, 0},
               {0.001, 0.004, 0.001, 3},
               {1.234, 1.234, 0.05, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.low);
    const plot::Ticks t = plot::value_ticks(c.low, c.high, 5);
    EXPECT_NEAR(t.step, c.step, c.step * 1e-9);
    EXPECT_EQ(t.decimals, c.decimals);
    EXPECT_LE(t.low, c.low);
    EXPECT_GE(t.high, c.high);
    EXPECT_LE(t.values.size(), 7u);
  }
  const plot::TimeTicks times = plot::time_ticks(1500, 61500, 8);
  EXPECT_EQ(times.step_ms, 10000);
  EXPECT_EQ(times.times.front(), 10000);
  EXPECT_EQ(times.times.back(), 60000);
  EXPECT_EQ(plot::time_ticks(0, 7 * 86400000LL, 8).step_ms, 86400000);
}

TEST(Svg, TheLogsTextIsEscapedAndTheDocumentIsPlain) {
  Log log = log_of({1, kFailed, 3});
  log.units[0] = "<V&\"'>";
  log.statuses[1] = "x</text><script>";
  log.ranges[0] = std::string("bad \xFF byte \x01");
  const std::string svg = plot::figure_svg(log, text::Language::fr);
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ", 0),
            0u);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  EXPECT_EQ(svg.find("<V&"), std::string::npos);
  EXPECT_NE(svg.find("&lt;V&amp;&quot;&apos;&gt;"), std::string::npos);
  EXPECT_EQ(svg.find('\xFF'), std::string::npos);
  EXPECT_EQ(svg.find('\x01'), std::string::npos);
  EXPECT_EQ(svg.find("href"), std::string::npos);
  // French: the decimal comma in the summary.
  EXPECT_NE(svg.find("min 1 "), std::string::npos);
  EXPECT_NE(svg.find("moyenne 2,0 "), std::string::npos);
  EXPECT_EQ(plot::xml_text("é\xE9"), "é\xEF\xBF\xBD");
}

TEST(Svg, APanelsFiguresAreOfEveryReadingOfItsUnitOnEveryRange) {
  // The longest run on one range would be 1.3, 1.3, 1.3 alone.
  Log log = log_of({5.1, 1.3, 1.3, 1.3});
  log.rows[0].range_code = 2;
  for (Row& row : log.rows) row.decimals = 1;
  const std::string svg = plot::figure_svg(log, text::Language::en);
  EXPECT_NE(svg.find("4 readings: min 1.3 V, mean 2.25 V, max 5.1 V"),
            std::string::npos);
}

TEST(Svg, OneReadingIsSingularAndALogWithNoRowHasNoDate) {
  const std::string one = plot::figure_svg(log_of({1.5}), text::Language::fr);
  EXPECT_NE(one.find(">1 lecture : min "), std::string::npos);
  EXPECT_NE(plot::figure_svg(log_of({1.5}), text::Language::en)
                .find(">1 reading: min "),
            std::string::npos);
  // Only the header: no row's time to start the axis from.
  const std::string empty = plot::figure_svg(log_of({}), text::Language::en);
  EXPECT_NE(empty.find(">local time<"), std::string::npos);
  EXPECT_EQ(empty.find("1970"), std::string::npos);
}

TEST(Svg, TheLegendShowsWhatTheFigureHoldsAlone) {
  struct Case {
    std::vector<double> values;
    bool range_change, readings, failed;
  } cases[] = {{{1, 2, 3}, false, true, false},
               {{1, kFailed, 3}, false, true, true},
               {{1, 2, 3}, true, true, false},
               {{kFailed}, false, false, true},
               {{}, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values.size());
    Log log = log_of(c.values);
    if (c.range_change) log.rows.back().range_code = 2;
    const std::string svg = plot::figure_svg(log, text::Language::en);
    EXPECT_EQ(svg.find(">range change<") != std::string::npos, c.range_change);
    EXPECT_EQ(svg.find(">readings<") != std::string::npos, c.readings);
    EXPECT_EQ(svg.find("failed readings, by status") != std::string::npos,
              c.failed);
  }
}

TEST(Svg, TimeLabelsAtTheFramesEdgesStayInsideTheFigure) {
  // A week, with ticks at both of its ends: labels of a day and a time.
  Log log = log_of({1, 2});
  log.rows[1].time_ms = 7 * 86400000LL;
  const std::string svg = plot::figure_svg(log, text::Language::en);
  const size_t group = svg.find("<g id=\"x-labels-1\"");
  ASSERT_NE(group, std::string::npos);
  const size_t end = svg.find("</g>", group);
  int labels = 0;
  for (size_t at = svg.find("<text ", group); at < end;
       at = svg.find("<text ", at + 1)) {
    const double x = std::stod(svg.substr(svg.find("x=\"", at) + 3));
    const size_t a = svg.find("text-anchor=\"", at) + 13;
    const std::string anchor = svg.substr(a, svg.find('"', a) - a);
    const size_t from = svg.find('>', at) + 1;
    const double width = 7.5 * double(svg.find('<', from) - from);
    const double left = anchor == "end"     ? x - width
                        : anchor == "start" ? x
                                            : x - width / 2;
    SCOPED_TRACE(svg.substr(from, svg.find('<', from) - from));
    EXPECT_GE(left, 0);
    EXPECT_LE(left + width, plot::kWidth);
    ++labels;
  }
  EXPECT_GE(labels, 2);
}

TEST(Svg, TheFrenchFigureCallsARangeACalibre) {
  Log log = log_of({1, 2, 3});
  log.ranges[0] = "calibre 200 °C";
  log.rows[2].range_code = 2;  // a range change, so that its legend shows
  const std::string svg = plot::figure_svg(log, text::Language::fr);
  EXPECT_NE(svg.find("calibre : calibre 200 °C"), std::string::npos);
  EXPECT_NE(svg.find("changement de calibre"), std::string::npos);
  EXPECT_EQ(svg.find("gamme"), std::string::npos);
}

}  // namespace
