// The figure of a log: the rows gathered into pixel columns whatever
// their order, the line's breaks, the failures' strip, the ticks, and the
// SVG document's structure.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "plot/columns.h"
#include "plot/survey.h"
#include "plot/svg.h"
#include "plot/ticks.h"
#include "plot/xml_text.h"
#include "readings/log_read.h"

namespace {

using readings::Log;
using readings::Row;

// A log of one unit on one port, one row a second: NaN for a failed row.
Log log_of(const std::vector<double>& values) {
  // Rows name their unit, range, status and port by index into these lists. Index 0 is the good
  // case and index 1 the failed one, so a caller that replaces a list must keep that order.
  Log log;
  log.units = {"V", ""};
  log.ranges = {"2 V"};
  log.statuses = {"ok", "no_reply", "late"};
  log.ports = {"com1:", "com2:"};
  for (size_t i = 0; i < values.size(); ++i) {
    Row row{};
    // Local time and instant are set equal, as if the clock had no offset. A test about clock
    // changes must set the two apart itself.
    row.time_ms = row.instant_ms = static_cast<int64_t>(i) * 1000;
    // NaN is the one double that does not equal itself, so this comparison is false just for
    // kFailed. The value is then stored as 0, and no NaN gets into the log.
    row.has_value = values[i] == values[i];
    row.value = row.has_value ? values[i] : 0;
    // A failed row points at the empty unit, not at "V", so its unit says nothing about the port's
    // readings.
    row.unit = row.has_value ? 0 : 1;
    row.status = row.has_value ? 0 : 1;
    row.range_code = 1;
    log.rows.push_back(row);
  }
  return log;
}

// Compare a value with itself to detect this one: `v == kFailed` is false even for a failed row.
constexpr double kFailed = __builtin_nan("");

// With an empty list of looks, failures appear under the log's own keywords, such as no_reply.
std::string svg_of(const Log& log, text::Language language) {
  return plot::figure_svg(log, {}, language);
}

// The survey and the columns of a log, on this many columns.
struct Passes {
  plot::Survey survey;
  // A pointer, because the columns can be built only once the survey has seen the whole log, which
  // happens inside the constructor's body.
  std::unique_ptr<plot::Columns> columns;
  Passes(const Log& log, int count) {
    // The rows are read twice. The first pass must be complete and finished before the columns are
    // made, since they are built from the survey and its failed statuses; the second pass then
    // puts each row in its place.
    for (const Row& row : log.rows) survey.take(row);
    survey.finish();
    columns =
        std::make_unique<plot::Columns>(survey, count, survey.failed_statuses);
    for (const Row& row : log.rows) columns->take(survey, row);
  }
};

// With one row a second, the first row falls in the first column and the last row in the last, so
// row i lands in column i * 9 / 99, rounded down. Row 25 gives 2 and row 66 gives 6, the two cells
// checked for spikes.
TEST(Columns, EveryColumnKeepsItsSpikeAndItsFirstAndLast) {
  // 100 readings on 10 columns: a spike up in the third column, one down
  // in the seventh.
  std::vector<double> values(100, 1.0);
  values[25] = 9.0;
  values[66] = -4.0;
  // Rows 22 and 32 are the edges of column 2. Their neighbours outside, rows 21 and 33, are 1.0,
  // so an edge wrong by one row would show up as a wrong first or last.
  values[22] = 2.0;  // column 2 holds rows 22 to 32
  values[32] = 3.0;
  const Passes passes(log_of(values), 10);
  const std::vector<plot::Cell>& cells = passes.columns->panels[0];
  EXPECT_DOUBLE_EQ(cells[2].high, 9.0);
  EXPECT_DOUBLE_EQ(cells[6].low, -4.0);
  EXPECT_DOUBLE_EQ(cells[2].first, 2.0);
  EXPECT_DOUBLE_EQ(cells[2].last, 3.0);
  EXPECT_EQ(passes.survey.panels[0].count, 100u);
}

// Two adjoining failures leave one gap, hence two pieces and not three. A range change also cuts
// the line in two, though no row failed there.
TEST(Columns, TheLineBreaksAcrossColumnsOfFailuresAloneAndAtARangeChange) {
  struct Case {
    const char* what;
    std::vector<double> values;
    int range_change_at;  // the row from which the range is 2, or -1
    size_t pieces;
    size_t range_changes;
  } cases[] = {
      {"joined", {1, 2, 3, 4, 5}, -1, 1, 0},
      {"a failure alone in its column", {1, 2, kFailed, 4, 5}, -1, 2, 0},
      {"two failures", {1, kFailed, kFailed, 4, 5}, -1, 2, 0},
      {"a range change", {5.1, 5.1, 1.3, 1.3, 1.3}, 2, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log log = log_of(c.values);
    // With -1 the condition is false at once and the rows keep range 1. With 2, rows 2 to 4 go to
    // range 2.
    for (int i = c.range_change_at; i >= 0 && i < int(log.rows.size()); ++i) {
      log.rows[i].range_code = 2;
    }
    // As many columns as rows gives each row a column of its own, so here a failed row is alone in
    // its column.
    const Passes passes(log, int(c.values.size()));
    EXPECT_EQ(plot::line_pieces(passes.columns->panels[0],
                                passes.columns->port_rows[0])
                  .size(),
              c.pieces);
    EXPECT_EQ(plot::range_changes(passes.columns->panels[0]).size(),
              c.range_changes);
  }
  // A failure among many readings of its column does not break the line:
  // the strip shows it.
  std::vector<double> dense(1000, 1.0);
  // Row 500 falls in column 500 * 9 / 999 = 4, which holds rows 444 to 554. The failure shares it
  // with 110 readings, so the line stays in one piece.
  dense[500] = kFailed;
  const Passes passes(log_of(dense), 10);
  EXPECT_EQ(
      plot::line_pieces(passes.columns->panels[0], passes.columns->port_rows[0])
          .size(),
      1u);
}

TEST(Columns, AnEmptyColumnStandsForTheNearerRows) {
  // Rows at columns 0, 100, 200, 300, 400: each stands for the columns up
  // to half way to its neighbours, so that a sparse failure is as wide as
  // the time it took.
  const Passes passes(log_of({1, 2, kFailed, 4, 5}), 401);
  // The rows span 4000 ms on 401 columns, 10 ms a column, so neighbours are 100 columns apart. The
  // failed row sits at column 200 like the others, because the port's rows include failures.
  const std::vector<int> stand =
      plot::standing_for(passes.columns->port_rows[0]);
  EXPECT_EQ(stand[149], 100);
  EXPECT_EQ(stand[150], 100);  // a tie goes to the one before
  EXPECT_EQ(stand[151], 200);
  // Ties going to the earlier row make the failure stand for columns 151 to 250. That is 100
  // columns, or the 1000 ms between two rows.
  EXPECT_EQ(stand[250], 200);
  EXPECT_EQ(stand[251], 300);
  EXPECT_EQ(stand[0], 0);
  EXPECT_EQ(stand[400], 400);
}

TEST(Columns, RowsArePlacedByTheirInstantAndAClockChangeIsMarked) {
  // The October change: 02:50 and 02:55 in summer time, then 02:05 and
  // 02:10 in winter time, 15 and 20 minutes after the second.
  Log log = log_of({1, 2, 3, 4});
  const int64_t minute = 60000;
  // Minutes since midnight: 170 is 02:50 and 125 is 02:05. In local time the third row comes
  // before the first, so placing rows by time_ms would send the line backwards.
  const int64_t locals[] = {170 * minute, 175 * minute, 125 * minute,
                            130 * minute};
  const int offsets[] = {120, 120, 60, 60};
  for (size_t i = 0; i < 4; ++i) {
    log.rows[i].time_ms = locals[i];
    log.rows[i].offset_minutes = offsets[i];
    log.rows[i].has_offset = true;
    // The instants come to 50, 55, 65 and 70 minutes. Counted from the first they are 0, 5, 15 and
    // 20, the columns expected below.
    log.rows[i].instant_ms = locals[i] - offsets[i] * minute;
  }
  const Passes passes(log, 21);
  const std::vector<plot::Cell>& cells = passes.columns->panels[0];
  // 0, 5, 15 and 20 minutes on 21 columns a minute apart.
  EXPECT_EQ(cells[0].count, 1u);
  EXPECT_EQ(cells[5].count, 1u);
  EXPECT_EQ(cells[15].count, 1u);
  EXPECT_EQ(cells[20].count, 1u);
  const std::vector<plot::ClockChange> changes =
      plot::clock_changes(*passes.columns);
  ASSERT_EQ(changes.size(), 1u);
  // The mark stands at the first row with the new offset, not half way across the gap from column
  // 5.
  EXPECT_EQ(changes[0].column, 15);
  EXPECT_EQ(changes[0].from, 120);
  EXPECT_EQ(changes[0].to, 60);
  // The line runs forward only: its x never goes back.
  const std::string svg = svg_of(log, text::Language::en);
  // 15 is the length of the searched text, so d is where the path's data begins.
  const size_t d = svg.find("id=\"line-1\" d=\"") + 15;
  const std::string path = svg.substr(d, svg.find('"', d) - d);
  double last_x = -1;
  for (size_t at = 0; (at = path.find_first_of("ML", at)) != std::string::npos;
       ++at) {
    // Each M or L is followed by its point's x, and stod stops at the first character that cannot
    // belong to that number, so y is not read.
    const double x = std::stod(path.substr(at + 1));
    // Equal x is allowed: points of one column may stand above one another.
    EXPECT_GE(x, last_x) << path;
    last_x = x;
  }
  // The three escaped bytes are the UTF-8 form of a right arrow. Offsets of 120 and 60 minutes are
  // written as hours and minutes.
  EXPECT_NE(svg.find("+02:00 \xE2\x86\x92 +01:00"), std::string::npos);
  EXPECT_NE(svg.find(">clock change<"), std::string::npos);
}

TEST(Svg, TheFigureIsTheSameWhateverTheRowsOrderAndStaysSmall) {
  // A million rows, a failure every 7th and 11th, shuffled: the figure of
  // the rows in time, under 1 MB.
  std::vector<double> values(1000000);
  for (size_t i = 0; i < values.size(); ++i) {
    // The readings are whole numbers below 100, so a sum of a million of them is exact in a
    // double, whatever the order of adding. With fractions, rounding could differ between the two
    // orders and change a printed mean.
    values[i] = (i % 7 == 0 || i % 11 == 0) ? kFailed : double(i % 100);
  }
  const Log log = log_of(values);
  Log shuffled = log;
  // The fixed seed gives the same shuffle on each run with a given standard library, so a failure
  // can be repeated.
  std::shuffle(shuffled.rows.begin(), shuffled.rows.end(), std::mt19937(2730));
  const std::string svg = svg_of(log, text::Language::en);
  EXPECT_LT(svg.size(), 1000000u);
  EXPECT_EQ(svg_of(shuffled, text::Language::en), svg);
}

TEST(Svg, ManyPortsAndStatusesInAnyOrderStayUnder1MB) {
  // Eight ports, sixteen statuses, at random, the rows in no order.
  Log log = log_of({});
  // log_of fills in two ports and three statuses even for no rows. They are replaced so that the
  // indexes drawn below match these lists.
  log.ports.clear();
  log.statuses = {"ok"};
  for (int i = 0; i < 8; ++i) log.ports.push_back("com" + std::to_string(i));
  for (int i = 0; i < 16; ++i) log.statuses.push_back("s" + std::to_string(i));
  std::mt19937 random(2730);
  for (int i = 0; i < 2000000; ++i) {
    Row row{};
    // The range is 604800000 ms, seven days.
    row.time_ms = row.instant_ms = int64_t(random() % 604800000);
    row.port = random() % 8;
    // 17 covers "ok" and the sixteen failures, so about one row in 17 is a reading and the rest
    // are spread over the failed statuses.
    row.status = random() % 17;
    row.has_value = row.status == 0;
    row.value = double(random() % 2000) / 1000;
    row.unit = row.has_value ? 0 : 1;
    row.range_code = 1;
    log.rows.push_back(row);
  }
  const std::string svg = svg_of(log, text::Language::fr);
  EXPECT_LT(svg.size(), 1000000u);
  // Panels are numbered from 1, so finding the eighth means that no port was left out.
  EXPECT_NE(svg.find("id=\"panel-8\""), std::string::npos);
}

TEST(Svg, OnePanelPerPortAndUnitEachWithItsOwnFigures) {
  // Two watches into one file, rows interleaved: 1.0 V on com1:, 1.9 V on
  // com2:, which failed once.
  Log log = log_of({1.0, 1.9, 1.0, 1.9, 1.0, kFailed});
  for (size_t i = 0; i < log.rows.size(); ++i) {
    // Even rows go to com1:, which gets 1.0 three times. Odd rows go to com2:, which gets 1.9
    // twice and the failure.
    log.rows[i].port = i % 2;
    log.rows[i].decimals = 1;
  }
  const std::string svg = svg_of(log, text::Language::en);
  // The mean is written with one decimal more than the rows have: 1.00 beside 1.0.
  EXPECT_NE(svg.find(">3 readings: min 1.0 V, mean 1.00 V, max 1.0 V<"),
            std::string::npos);
  EXPECT_NE(svg.find(">2 readings: min 1.9 V, mean 1.90 V, max 1.9 V<"),
            std::string::npos);
  EXPECT_NE(svg.find("id=\"failed-1\">failed: 0 of 3 rows (0.00%)<"),
            std::string::npos);
  // The share is of the port's own 3 rows, not of the log's 6. The failed row carries the empty
  // unit, yet it counts in com2:'s panel.
  EXPECT_NE(svg.find("id=\"failed-2\">failed: 1 of 3 rows (33.33%): no_reply "
                     "1 (33.33%)<"),
            std::string::npos);
  EXPECT_NE(svg.find("id=\"port-2\">com2:"), std::string::npos);
}

// Eight panels are drawn for ten ports. The port with a reading gets one although it comes last;
// p0 to p6 take the other seven, which leaves p7 and p8 to be named.
TEST(Svg, PortsPastThePanelsAreNamedNotDrawn) {
  // Nine ports that only failed, then one with readings.
  Log log = log_of({});
  log.ports.clear();
  for (int i = 0; i < 10; ++i) log.ports.push_back("p" + std::to_string(i));
  for (uint32_t port = 0; port < 10; ++port) {
    Row row{};
    row.time_ms = row.instant_ms = port * 1000;
    row.port = port;
    row.has_value = port == 9;
    row.status = row.has_value ? 0 : 1;
    row.unit = row.has_value ? 0 : 1;
    row.value = 1.5;
    log.rows.push_back(row);
  }
  const std::string svg = svg_of(log, text::Language::en);
  EXPECT_NE(svg.find("id=\"panel-8\""), std::string::npos);
  // Numbering starts at 1, so this id would be a ninth panel.
  EXPECT_EQ(svg.find("id=\"panel-9\""), std::string::npos);
  EXPECT_NE(svg.find(">1 reading: min "), std::string::npos);
  EXPECT_NE(svg.find("not drawn: p7, p8"), std::string::npos);
}

TEST(Svg, TheHeadingCountsTheFailuresByStatusInTheFiguresLanguage) {
  Log log = log_of({1, kFailed, kFailed, 2, kFailed, 3, 4, 5, 6, 7});
  // Of the failed rows 1, 2 and 4, this turns the last into "late". That makes two no_reply and
  // one late among ten rows: 20 % and 10 %, 30 % together.
  log.rows[4].status = 2;
  // Looks are indexed by status, as log.statuses is. Entry 0, for "ok", keeps its default.
  std::vector<plot::StatusLook> looks(3);
  looks[1] = {"#D55E00", false, "pas de réponse", 1};
  looks[2] = {"#E69F00", false, "en retard", 3};
  const std::string svg = plot::figure_svg(log, looks, text::Language::fr);
  EXPECT_NE(svg.find("id=\"failed-1\">échouées : 3 lignes sur 10 (30,00 %) : "
                     "pas de réponse 2 (20,00 %), en retard 1 (10,00 %)<"),
            std::string::npos);
  // The legend in the same words, each mark its colour, the keyword kept
  // for whoever looks it up.
  EXPECT_NE(svg.find("<title>no_reply</title>"), std::string::npos);
  EXPECT_NE(svg.find(">pas de réponse</text>"), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#E69F00\""), std::string::npos);
  // The keyword may stand in a title but not as drawn text, where the look's words replace it.
  EXPECT_EQ(svg.find("no_reply</text>"), std::string::npos);
}

TEST(Svg, TheDiodeTestsPanelIsNamedByItsRange) {
  Log log = log_of({0.543, 0.544});
  for (Row& row : log.rows) row.decimals = 3;
  // With no unit to name the panel, the range's name takes its place. The French name comes from
  // code 6, since the row's own words are English.
  log.units = {"", ""};
  log.ranges = {"Diode test"};
  for (Row& row : log.rows) row.range_code = 6;
  const std::string svg = svg_of(log, text::Language::en);
  EXPECT_NE(svg.find("id=\"unit-1\">Diode test<"), std::string::npos);
  EXPECT_NE(svg.find("2 readings: min 0.543, mean"), std::string::npos);
  EXPECT_NE(
      svg_of(log, text::Language::fr).find("id=\"unit-1\">test de diode<"),
      std::string::npos);
}

// A step is round and the ticks reach past both ends. For -20.5 to 20.5 the multiples of 10 run
// from -30 to 30, seven in all, which is why the limit is 7 although 5 are asked for. A span of
// zero, as at 1.234, still needs a step above zero.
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
    // Steps such as 0.2 have no exact binary form, so the tolerance is relative to the step.
    EXPECT_NEAR(t.step, c.step, c.step * 1e-9);
    EXPECT_EQ(t.decimals, c.decimals);
    EXPECT_LE(t.low, c.low);
    EXPECT_GE(t.high, c.high);
    EXPECT_LE(t.values.size(), 7u);
  }
  const plot::TimeTicks times = plot::time_ticks(1500, 61500, 8);
  // Time ticks stay inside the span, where value ticks cover it: from 1.5 s to 61.5 s they run
  // from 10 s to 60 s. A step of 5 s would give 12 ticks, more than the 8 asked for.
  EXPECT_EQ(times.step_ms, 10000);
  EXPECT_EQ(times.times.front(), 10000);
  EXPECT_EQ(times.times.back(), 60000);
  // Seven days by the day make 8 ticks, both ends included, which just fits.
  EXPECT_EQ(plot::time_ticks(0, 7 * 86400000LL, 8).step_ms, 86400000);
}

TEST(Svg, TheLogsTextIsEscapedAndTheDocumentIsPlain) {
  Log log = log_of({1, kFailed, 3});
  // The three texts reach the figure by different ways: the unit, a failed status and a range's
  // words. Each holds characters that would break the XML if written as they are.
  log.units[0] = "<V&\"'>";
  log.statuses[1] = "x</text><script>";
  // The byte FF occurs nowhere in valid UTF-8, and XML 1.0 forbids the control character 01 even
  // when escaped, so neither may be in the output.
  log.ranges[0] = std::string("bad \xFF byte \x01");
  const std::string svg = svg_of(log, text::Language::fr);
  // rfind from position 0 can match only at the very start, so this checks a prefix without
  // searching the whole figure.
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
  // The valid two-byte é is kept. The lone byte E9 after it is not UTF-8 and becomes U+FFFD, the
  // replacement character, whose bytes are EF BF BD.
  EXPECT_EQ(plot::xml_text("é\xE9"), "é\xEF\xBF\xBD");
}

TEST(Svg, APanelsFiguresAreOfEveryReadingOfItsUnitOnEveryRange) {
  // The longest run on one range would be 1.3, 1.3, 1.3 alone.
  Log log = log_of({5.1, 1.3, 1.3, 1.3});
  log.rows[0].range_code = 2;
  for (Row& row : log.rows) row.decimals = 1;
  const std::string svg = svg_of(log, text::Language::en);
  // The mean is (5.1 + 3 * 1.3) / 4 = 2.25. Leaving out the reading on the other range would give
  // 1.30 and a maximum of 1.3.
  EXPECT_NE(svg.find("4 readings: min 1.3 V, mean 2.25 V, max 5.1 V"),
            std::string::npos);
}

TEST(Svg, OneReadingIsSingularAndALogWithNoRowHasNoDate) {
  const std::string one = svg_of(log_of({1.5}), text::Language::fr);
  EXPECT_NE(one.find(">1 lecture : min "), std::string::npos);
  EXPECT_NE(svg_of(log_of({1.5}), text::Language::en).find(">1 reading: min "),
            std::string::npos);
  // Only the header: no row's time to start the axis from.
  const std::string empty = svg_of(log_of({}), text::Language::en);
  EXPECT_NE(empty.find(">local time<"), std::string::npos);
  // A time of zero taken for a missing one would be written as a date in 1970.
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
    // back() needs a row, so a case with no values must leave range_change false.
    if (c.range_change) log.rows.back().range_code = 2;
    const std::string svg = svg_of(log, text::Language::en);
    EXPECT_EQ(svg.find(">range change<") != std::string::npos, c.range_change);
    EXPECT_EQ(svg.find(">readings<") != std::string::npos, c.readings);
    // The legend numbers the failed statuses from 0: no_reply is status 1 in the log but the first
    // entry here.
    EXPECT_EQ(svg.find("legend-status-0") != std::string::npos, c.failed);
  }
}

TEST(Svg, TimeLabelsAtTheFramesEdgesStayInsideTheFigure) {
  // A week, with ticks at both of its ends: labels of a day and a time.
  Log log = log_of({1, 2});
  log.rows[1].time_ms = 7 * 86400000LL;
  const std::string svg = svg_of(log, text::Language::en);
  const size_t group = svg.find("<g id=\"x-labels-1\"");
  ASSERT_NE(group, std::string::npos);
  const size_t end = svg.find("</g>", group);
  int labels = 0;
  // find gives npos when no text is left. It is larger than any position, so the loop ends then as
  // well as at the group's end.
  for (size_t at = svg.find("<text ", group); at < end;
       at = svg.find("<text ", at + 1)) {
    const double x = std::stod(svg.substr(svg.find("x=\"", at) + 3));
    const size_t a = svg.find("text-anchor=\"", at) + 13;
    const std::string anchor = svg.substr(a, svg.find('"', a) - a);
    const size_t from = svg.find('>', at) + 1;
    const double width = 7.5 * double(svg.find('<', from) - from);
    // x is the text's right edge for "end", its left edge for "start" and its middle otherwise.
    const double left = anchor == "end"     ? x - width
                        : anchor == "start" ? x
                                            : x - width / 2;
    SCOPED_TRACE(svg.substr(from, svg.find('<', from) - from));
    EXPECT_GE(left, 0);
    EXPECT_LE(left + width, plot::kWidth);
    ++labels;
  }
  // Without this, a group with no labels would pass, since the checks above run once per label.
  EXPECT_GE(labels, 2);
}

// A text's box, estimated from its font size: characters no wider than
// the common sans-serif fonts' widest, an ascent and a descent.
struct Box {
  // SVG's y grows downwards, so top is the smaller number.
  double left, right, top, bottom;
  std::string words;
};

std::vector<Box> text_boxes(const std::string& svg) {
  const auto attribute = [&](size_t at, const std::string& name) {
    // The leading space keeps "x" from matching the end of a longer attribute name. The 3 added to
    // the name's length covers that space, the equals sign and the opening quote.
    const size_t a = svg.find(" " + name + "=\"", at) + name.size() + 3;
    return svg.substr(a, svg.find('"', a) - a);
  };
  std::vector<Box> boxes;
  for (size_t at = svg.find("<text "); at != std::string::npos;
       at = svg.find("<text ", at + 1)) {
    const size_t from = svg.find('>', at) + 1;
    const std::string words = svg.substr(from, svg.find('<', from) - from);
    size_t chars = 0;
    for (size_t i = 0; i < words.size(); ++i) {
      const unsigned char c = words[i];
      // The index jumps to the semicolon while c still holds '&', so the whole of "&lt;" adds one.
      if (c == '&') i = words.find(';', i);  // an entity: one character
      // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: é is two bytes but
      // one character.
      chars += (c & 0xC0) != 0x80;
    }
    const double size = std::stod(attribute(at, "font-size"));
    const double x = std::stod(attribute(at, "x"));
    const double y = std::stod(attribute(at, "y"));
    const double width = 0.625 * size * static_cast<double>(chars);
    const std::string anchor = attribute(at, "text-anchor");
    const double left = anchor == "end"     ? x - width
                        : anchor == "start" ? x
                                            : x - width / 2;
    // y is the baseline. A text of size 10 at y 100 has a box from 92 to 102, and ten characters
    // make it 62.5 wide.
    boxes.push_back(
        {left, left + width, y - 0.8 * size, y + 0.2 * size, words});
  }
  return boxes;
}

TEST(Svg, NoTextOverlapsAnotherInEitherLanguageForAnySpanOrPanels) {
  struct Case {
    int64_t span_ms;
    int ports;
  };
  const Case cases[] = {{60000, 1},          {60000, 2},
                        {86400000, 1},       {86400000, 2},
                        {7 * 86400000LL, 1}, {7 * 86400000LL, 3}};
  for (const Case& c : cases) {
    for (text::Language language : {text::Language::en, text::Language::fr}) {
      Log log = log_of({1.25, kFailed, 1.5, 1.75, 2.0, kFailed, 1.0, 1.9, 1.1,
                        1.2, 1.3, 1.4});
      log.ports = {"com1:", "com2:", "com3:"};
      const int64_t last = static_cast<int64_t>(log.rows.size()) - 1;
      for (int64_t i = 0; i <= last; ++i) {
        Row& row = log.rows[i];
        // Multiplying before dividing puts the last row exactly at the span's end. Over 60000 ms,
        // row 1 is at 60000 / 11 = 5454 ms.
        row.time_ms = row.instant_ms = c.span_ms * i / last;
        row.port = static_cast<uint32_t>(i % c.ports);
      }
      const std::vector<Box> boxes = text_boxes(svg_of(log, language));
      // The pairs below prove something only if texts were found.
      ASSERT_GT(boxes.size(), 10u);
      for (size_t a = 0; a < boxes.size(); ++a) {
        for (size_t b = a + 1; b < boxes.size(); ++b) {
          const Box& p = boxes[a];
          const Box& q = boxes[b];
          // The comparisons are strict, so boxes that merely touch do not overlap.
          const bool overlap = p.left < q.right && q.left < p.right &&
                               p.top < q.bottom && q.top < p.bottom;
          EXPECT_FALSE(overlap)
              << c.span_ms << " ms, " << c.ports << " ports: \"" << p.words
              << "\" and \"" << q.words << "\"";
        }
      }
    }
  }
}

TEST(Svg, TheFrenchFigureCallsARangeACalibre) {
  Log log = log_of({1, 2, 3});
  log.rows[2].range_code = 2;  // a range change, so that its legend shows
  const std::string svg = svg_of(log, text::Language::fr);
  // The log's only range word is "2 V", so both names come from the codes. Two ranges in one panel
  // are joined by a semicolon.
  EXPECT_NE(svg.find("calibre : tension continue, calibre 2 V; tension "
                     "continue, calibre 20 V"),
            std::string::npos);
  EXPECT_NE(svg.find("changement de calibre"), std::string::npos);
  // The other French word for a range must be absent from the whole figure, not just from the
  // heading.
  EXPECT_EQ(svg.find("gamme"), std::string::npos);
}

TEST(Svg, RangesAreNamedInTheFiguresLanguageWhateverTheRowsOwn) {
  // The rows' words in either language, or none; a code the meter does
  // not know keeps the rows' words.
  struct Case {
    text::Language language;
    std::vector<std::string> words;
    int code;
    const char* heading;
  };
  const Case cases[] = {
      {text::Language::fr,
       {"DC voltage, 2 V range"},
       1,
       "calibre : tension continue, calibre 2 V<"},
      {text::Language::en,
       {"tension continue, calibre 2 V"},
       1,
       "range: DC voltage, 2 V range<"},
      {text::Language::fr,
       {"DC voltage, 2 V range", "tension continue, calibre 2 V"},
       1,
       "calibre : tension continue, calibre 2 V<"},
      {text::Language::fr,
       {"Resistance, 200 Ω range"},
       8,
       "calibre : résistance, calibre 200 Ω<"},
      {text::Language::fr, {"code 7"}, 7, "calibre : code 7<"},
      {text::Language::fr, {"undecoded"}, -1, "calibre : undecoded<"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    Log log = log_of({1, 2, 3, 4});
    log.ranges = c.words;
    for (size_t i = 0; i < log.rows.size(); ++i) {
      log.rows[i].range_code = c.code;
      // With two wordings the rows alternate between them while their code stays the same. The
      // heading must then hold one name, not two.
      log.rows[i].range = static_cast<uint32_t>(i % c.words.size());
    }
    const std::string svg = svg_of(log, c.language);
    // The "<" that ends each expected heading is the start of the closing tag, so a second name
    // after the first would fail.
    EXPECT_NE(svg.find(c.heading), std::string::npos);
  }
}

}  // namespace
