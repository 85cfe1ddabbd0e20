// The watch's live line: the trend's characters, the line's content and its
// width, and the redraw that replaces it in place.
#include "probe/live_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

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
  // A good reading on another range starts again: no common scale.
  trend_add(trend, 20.5, 7);
  EXPECT_EQ(trend.values, (std::vector<std::optional<double>>{20.5}));
  EXPECT_EQ(trend.code, 7);
}

TEST(LiveLine, HoldsTimeTrendExtremesAndWordsWithinTheWidth) {
  probe::Run run;
  run.code = 1;  // 2 V DC
  run.count = 3;
  run.decimals = 3;
  run.min = 1.0;
  run.max = 1.5;
  const Trend trend = trend_of({1.0, 1.5, 1.2});
  const std::string time = "2026-05-04T10:00:00.000+02:00";
  const std::string words = "the meter answers: 1.200 V, DC voltage";
  struct Case {
    int columns;
    bool blocks;
    Language language;
    std::string line;
  };
  const std::string whole_en =
      time + "  ▁█▄  min 1.000 V  max 1.500 V  " + words;
  const int whole = columns_of(whole_en);
  const Case cases[] = {
      {200, true, Language::en, whole_en},
      // The last column free, and two for the echo of a Ctrl-C.
      {whole + 3, true, Language::en, whole_en},
      {whole + 2, true, Language::en, whole_en.substr(0, whole_en.size() - 1)},
      {0, true, Language::en,  // width unknown: 77 columns
       time + "  ▁█▄  min 1.000 V  max 1.500 V  the meter answe"},
      {200, false, Language::en,
       time + "  _#-  min 1.000 V  max 1.500 V  " + words},
      {200, true, Language::fr,
       time + "  ▁█▄  min 1,000 V  max 1,500 V  " + words},
      // Cut inside the trend, never inside a character.
      {36, true, Language::en, time + "  ▁█"},
      {35, true, Language::en, time + "  ▁"},
      {3, true, Language::en, ""},
      {1, true, Language::en, ""},
  };
  for (const Case& c : cases) {
    const std::string line =
        live_line(time, trend, run, words, c.columns, c.blocks, c.language);
    EXPECT_EQ(line, c.line) << c.columns;
    EXPECT_LE(columns_of(line),
              std::max((c.columns > 0 ? c.columns : 80) - 3, 0));
  }
  // Before any good reading: no extremes to show.
  EXPECT_EQ(live_line(time, trend_of({std::nullopt}), probe::Run{}, "no reply",
                      100, false, Language::en),
            time + "  x  no reply");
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
