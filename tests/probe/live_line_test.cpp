// The watch's live line: the trend's characters, the line's content and its
// width, and the redraw that replaces it in place.
#include "probe/live_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "diagnosis/reply_words.h"
#include "meter/reply_meaning.h"
#include "readings/log_status.h"
#include "tests/common/line_schedule.h"

namespace probe {

using text::Language;

namespace {

Trend trend_of(std::vector<std::optional<double>> values,
               meter::RangeCode code = 1) {
  Trend trend;
  for (const auto& value : values) trend_add(trend, value, code);
  return trend;
}

TEST(LiveLine, TrendScalesBetweenTheLowestAndHighestShown) {
  struct Case {
    std::vector<std::optional<double>> values;
    std::string blocks, ascii;
  };
  const std::nullopt_t gap = std::nullopt;
  const Case cases[] = {
      {{}, "", ""},
      {{1.0}, "▄", "-"},  // one value: mid-height
      {{1.5, 1.5, 1.5}, "▄▄▄", "---"},
      {{1.0, 1.5}, "▁█", "_#"},
      {{1.0, 1.5, 1.2}, "▁█▄", "_#-"},   // 0.4 of the way: level 3 of 0..7
      {{-2.0, 0.0, 2.0}, "▁▅█", "_=#"},  // 3.5 rounds to 4
      {{1.0, gap, 1.5}, "▁×█", "_x#"},
      {{gap, gap}, "××", "xx"},  // failed readings only: gaps, no level
      {{0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0}, "▁▂▃▄▅▆▇█", "_.:-=+*#"},
  };
  for (const Case& c : cases) {
    const Trend trend = trend_of(c.values);
    EXPECT_EQ(trend_text(trend, true), c.blocks) << c.blocks;
    EXPECT_EQ(trend_text(trend, false), c.ascii) << c.ascii;
  }
}

TEST(LiveLine, TrendKeepsTheRecentReadingsOfOneRange) {
  Trend trend;
  for (int i = 0; i < 30; ++i) trend_add(trend, i, 1);
  ASSERT_EQ(trend.values.size(), kTrendReadings);
  EXPECT_EQ(trend.values.front(), 30.0 - kTrendReadings);
  EXPECT_EQ(trend.values.back(), 29.0);
  // A failed reading has no range of its own: the trend goes on.
  trend_add(trend, std::nullopt, 0);
  EXPECT_EQ(trend.values.size(), kTrendReadings);
  EXPECT_EQ(trend.code, 1);
  // A good reading on another range starts again: no common scale. The
  // failed reading since the last value stays: it belongs to no range.
  trend_add(trend, 20.5, 7);
  EXPECT_EQ(trend.values,
            (std::vector<std::optional<double>>{std::nullopt, 20.5}));
  EXPECT_EQ(trend.code, 7);
}

TEST(LiveLine, FailedReadingsBeforeTheFirstGoodOneStayInTheTrend) {
  Trend trend;
  trend_add(trend, std::nullopt, 0);
  trend_add(trend, std::nullopt, 0);
  trend_add(trend, 1.5, 1);
  trend_add(trend, 1.0, 1);
  EXPECT_EQ(trend_text(trend, true), "××█▁");
}

probe::Run run_of_volts() {
  probe::Run run;
  run.code = 1;  // 2 V DC
  run.count = 3;
  run.decimals = 3;
  run.min = 1.0;
  run.max = 1.5;
  return run;
}

const LiveReading kGood = {"1.200 V", "DC voltage, 2 V range"};
const LiveReading kCut = {
    "",
    "reply cut short: 3 of 5 bytes (00 01 01); a reply to the request may "
    "still come"};

// The numbers of a line: each run of digits with its points and commas.
std::vector<std::string> numbers_of(const std::string& line) {
  std::vector<std::string> numbers;
  std::string number;
  for (const char c : line + " ") {
    const bool digit = c >= '0' && c <= '9';
    if (digit || (!number.empty() && (c == '.' || c == ','))) {
      number += c;
    } else if (!number.empty()) {
      while (number.back() == '.' || number.back() == ',') number.pop_back();
      numbers.push_back(number);
      number.clear();
    }
  }
  return numbers;
}

TEST(LiveLine, WordsGoFirstWhenTheLineIsTooWideAndNoNumberIsCut) {
  const probe::Run run = run_of_volts();
  const Trend trend = trend_of({1.0, 1.5, 1.2});
  const std::string time = "10:00:00";
  struct Case {
    int columns;
    LiveReading reading;
    std::string line;
  };
  const std::string whole =
      "10:00:00  ▁█▄  min 1.000 V  max 1.500 V  1.200 V, DC voltage, 2 V "
      "range";
  ASSERT_EQ(columns_of(whole), 71);
  const Case cases[] = {
      {200, kGood, whole},
      // The last column free, and two for the echo of a Ctrl-C.
      {74, kGood, whole},
      {0, kGood, whole},  // width unknown: 77 columns
      // A clause at a time, each whole, rather than the trend below 8.
      {73, kGood,
       "10:00:00  ▁█▄  min 1.000 V  max 1.500 V  1.200 V, DC voltage…"},
      {63, kGood, "10:00:00  ▁█▄  min 1.000 V  max 1.500 V  1.200 V"},
      // Without words, the trend keeps its latest readings.
      {50, kGood, "10:00:00  █▄  min 1.000 V  max 1.500 V  1.200 V"},
      {47, kGood, "10:00:00  min 1.000 V  max 1.500 V  1.200 V"},
      // Then the extremes go, and the trend has room again.
      {45, kGood, "10:00:00  ▁█▄  1.200 V"},
      {23, kGood, "10:00:00  ▄  1.200 V"},
      // Then the time; the value goes last, whole.
      {19, kGood, "▁█▄  1.200 V"},
      {10, kGood, "1.200 V"},
      {9, kGood, ""},
      {1, kGood, ""},
      // A failed reading's cause loses its clauses from the end.
      {200, kCut,
       "10:00:00  ▁█▄  min 1.000 V  max 1.500 V  reply cut short: 3 of 5 "
       "bytes (00 01 01); a reply to the request may still come"},
      {90, kCut,
       "10:00:00  ▁█▄  min 1.000 V  max 1.500 V  reply cut short: 3 of 5 "
       "bytes (00 01 01)…"},
      {78, kCut,
       "10:00:00  ▁█▄  min 1.000 V  max 1.500 V  reply cut short: 3 of 5 "
       "bytes…"},
      {66, kCut, "10:00:00  ▁█▄  min 1.000 V  max 1.500 V  reply cut short…"},
      {50, kCut, "10:00:00  ▁█▄  min 1.000 V  max 1.500 V"},
  };
  for (const Case& c : cases) {
    const std::string line =
        live_line(time, trend, run, c.reading, c.columns, true, Language::en);
    EXPECT_EQ(line, c.line) << c.columns;
  }
  // At every width: within it, and every number on the line whole.
  for (const LiveReading& reading : {kGood, kCut}) {
    const std::vector<std::string> all = numbers_of(
        live_line(time, trend, run, reading, 300, true, Language::en));
    for (int columns = 1; columns < 120; ++columns) {
      const std::string line =
          live_line(time, trend, run, reading, columns, true, Language::en);
      EXPECT_LE(columns_of(line), std::max(columns - 3, 0)) << line;
      for (const std::string& number : numbers_of(line)) {
        EXPECT_NE(std::find(all.begin(), all.end(), number), all.end())
            << columns << ": " << line;
      }
    }
  }
}

TEST(LiveLine, KeepsItsWordsAtEightyColumnsWithAWholeTrend) {
  Trend trend;
  for (int i = 0; i < 30; ++i) trend_add(trend, 1.0 + i % 5 * 0.1, 1);
  const std::string line = live_line("10:00:00", trend, run_of_volts(), kGood,
                                     80, true, Language::en);
  EXPECT_EQ(line.rfind("10:00:00  ", 0), 0u) << line;
  EXPECT_NE(line.find("  min 1.000 V  max 1.500 V  1.200 V, DC voltage, 2 V "
                      "range"),
            std::string::npos)
      << line;
  EXPECT_LE(columns_of(line), 77);
  // The trend's latest readings: as many as the room left.
  EXPECT_EQ(columns_of(line), 77) << line;
}

TEST(LiveLine, AConsoleWithoutUtf8GetsAsciiOnly) {
  probe::Run run;
  run.code = meter::kCelsius200;
  run.count = 2;
  run.decimals = 1;
  run.min = 24.5;
  run.max = 25.0;
  const LiveReading reading = {"25,0 °C", "température, calibre 200 °C"};
  const Trend trend = trend_of({24.5, std::nullopt, 25.0}, meter::kCelsius200);
  struct Case {
    int columns;
    std::string line;
  };
  const Case cases[] = {
      {200,
       "10:00:00  _x#  min 24,5 degC  max 25,0 degC  25,0 degC, temperature, "
       "calibre 200 degC"},
      // The width counts what is sent: "deg" takes three columns.
      {73,
       "10:00:00  _x#  min 24,5 degC  max 25,0 degC  25,0 degC, "
       "temperature..."},
  };
  for (const Case& c : cases) {
    const std::string line = live_line("10:00:00", trend, run, reading,
                                       c.columns, false, Language::fr);
    EXPECT_EQ(line, c.line) << c.columns;
    for (const char byte : line) {
      EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << line;
    }
  }
  // Before any good reading: no extremes to show.
  EXPECT_EQ(live_line("10:00:00", trend_of({std::nullopt}), probe::Run{},
                      {"", "pas de réponse"}, 100, false, Language::fr),
            "10:00:00  x  pas de reponse");
}

TEST(LiveLine, TheTimeOfDayAlone) {
  EXPECT_EQ(time_of_day({2026, 12, 22, 17, 5, 3, 7, 60}), "17:05:03");
  EXPECT_EQ(time_of_day({2026, 1, 2, 0, 0, 0, 999, -570}), "00:00:00");
}

TEST(LiveLine, AGoodReadingIsItsValueAndRangeAFailedOneItsCause) {
  diagnosis::Examined good;
  good.cause = readings::Cause::ok;
  good.meaning = meter::interpret_reply(std::string("\x00\x01\x13\xCB\x00", 5));
  ASSERT_TRUE(good.meaning.plausible);
  diagnosis::Examined early = good;
  // A frame came as the port opened, before the request.
  early.reply =
      meter::LineSchedule()
          .open(0)
          .bytes(std::string("\x00\x01\x13\xCB\x00", 5), {10, 11, 12, 13, 14})
          .listened(meter::Listening::before, 0, 400)
          .ask(400, std::string("\x00\x01\x13\xCB\x00", 5), {1, 2, 3, 4, 5}, 6)
          .reply();
  diagnosis::Examined silent;
  silent.cause = readings::Cause::no_reply;
  struct Case {
    const diagnosis::Examined& examined;
    Language language;
    std::string value, words;
  };
  const Case cases[] = {
      {good, Language::en, "1.234 V", "DC voltage, 2 V range"},
      {good, Language::fr, "1,234 V", "tension continue, calibre 2 V"},
      // What the reading's words note after the cause stays.
      {early, Language::en, "1.234 V",
       "DC voltage, 2 V range; bytes came before the request (5 in 400 "
       "ms): an earlier request's late reply, or a meter that sends on its "
       "own"},
      {silent, Language::en, "",
       diagnosis::reading_words(silent, Language::en)},
  };
  for (const Case& c : cases) {
    const LiveReading reading = live_reading(c.examined, c.language);
    EXPECT_EQ(reading.value, c.value);
    EXPECT_EQ(reading.words, c.words);
  }
}

TEST(LiveLine, RedrawBlanksWhatTheLastLineHadBeyondTheNewOne) {
  EXPECT_EQ(redraw("abc", 0), "\rabc");
  EXPECT_EQ(redraw("abc", 3), "\rabc");
  EXPECT_EQ(redraw("abc", 6), "\rabc   ");
  EXPECT_EQ(redraw("▁█", 4), "\r▁█  ");  // columns, not bytes
  EXPECT_EQ(columns_of("é▁x"), 3);
}

}  // namespace
}  // namespace probe
