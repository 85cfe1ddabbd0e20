// The watch's line on a terminal, kept up to date in place: the latest
// reading, the minimum and maximum of the run on one range so far, and a
// short trend of the recent readings. A pure function of what the watch
// has seen and of the terminal's width; the watch only writes it.
#ifndef PROBE_LIVE_LINE_H_
#define PROBE_LIVE_LINE_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnosis/examine.h"
#include "meter/range_codes.h"
#include "probe/watch_tally.h"
#include "process/local_time.h"
#include "text/language.h"

namespace probe {

/// How many readings the trend shows.
inline constexpr size_t kTrendReadings = 20;

/// The recent readings of one range, oldest first; a failed reading is
/// nullopt, a gap in the trend.
struct Trend {
  meter::RangeCode code = 0;
  std::vector<std::optional<double>> values;
};

/// Adds a reading: its value when it is good, nullopt when it failed.
/// A good one on a new range starts a new trend, with the failed readings
/// that came since the last good one: they are the new range's first.
/// Keeps the last kTrendReadings.
void trend_add(Trend& trend, std::optional<double> value,
               meter::RangeCode code);

/// The trend as one character per reading: ▁ to █ with blocks, _ to #
/// without, scaled between the lowest and the highest value shown; × (x
/// without blocks) for a failed reading.
std::string trend_text(const Trend& trend, bool blocks);

/// "17:05:03": the time of day alone; the date and the offset are the
/// log's.
std::string time_of_day(const process::LocalTime& time);

/// The latest reading as the line says it: a good one's value ("1.500 V")
/// and its range's words ("DC voltage, 2 V range") with the reading's
/// notes (diagnosis/reply_words.h); a failed one's cause, in words, and no
/// value.
struct LiveReading {
  std::string value;
  std::string words;
};

LiveReading live_reading(const diagnosis::Examined& examined,
                         text::Language language);

/// "10:00:00  ▁▃█  min 1.000 V  max 1.500 V  1.500 V, DC voltage, 2 V
/// range": the time, the trend, the run's extremes when it has a value,
/// the reading; within columns - 3 columns (the last one would make some
/// terminals wrap, and a Ctrl-C echoes "^C" after the line), 80 when the
/// width is unknown (0). When the line is too wide, words go first and a
/// number is never cut: the reading's words lose their last clauses, each
/// whole, with "…" for what went; the trend keeps its latest readings, no
/// fewer than kFewestTrend while words can go instead; then go the
/// extremes, the time, the value, each whole. Without blocks, the line is
/// ASCII (text/ascii.h).
std::string live_line(std::string_view time, const Trend& trend, const Run& run,
                      const LiveReading& reading, int columns, bool blocks,
                      text::Language language);

/// The fewest readings the trend shows while there are words to drop.
inline constexpr int kFewestTrend = 8;

/// How many columns UTF-8 text takes: one per character.
int columns_of(std::string_view text);

/// The bytes that put `line` in place of a line of `shown` columns: back to
/// the line's start, the line, blanks over what the old one had beyond it.
/// No terminal escape, so that every console takes it.
std::string redraw(std::string_view line, int shown);

}  // namespace probe

#endif  // PROBE_LIVE_LINE_H_
