// The watch's pace and its end-of-watch summary.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "meter/reply_encoder.h"
#include "meter/reply_meaning.h"
#include "probe/watch_pace.h"
#include "probe/watch_tally.h"
#include "process/exit_status.h"
#include "readings/log_status.h"
#include "text/language.h"

namespace probe {

using meter::interpret_reply;
using process::ExitStatus;
using readings::Cause;
using text::Language;

namespace {

TEST(WatchPace, MissedSlotsAreSkippedNotMadeUp) {
  struct Case {
    uint64_t slot, elapsed_ms;
    uint32_t interval_ms;
    uint64_t next;
  };
  const Case cases[] = {
      {0, 5, 500, 1},  // on time: the next slot
      {0, 499, 500, 1},
      {0, 500, 500, 1},   // just due
      {3, 1600, 500, 4},  // a reading that ended early in its slot
      // After an outage: a slot half an interval on, not the 8 missed.
      {2, 5100, 500, 11},
      {2, 5100, 10, 511},
      {0, 1000, 0, 1},  // no interval: one after the other
      // A slow reading at 0.3 s: the next request 156 ms after its end,
      // not at once on the slot that has passed.
      {0, 444, 300, 2},
      {0, 301, 300, 2},
      {0, 451, 300, 3},  // 600 would be 149 ms after the end
      {0, 450, 300, 2},
      {4, 1600, 1, 1601},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(next_slot(c.slot, c.elapsed_ms, c.interval_ms), c.next)
        << c.slot << " " << c.elapsed_ms << " " << c.interval_ms;
  }
}

TEST(WatchPace, AfterAnOverrunTheLineRestsHalfAnInterval) {
  for (const uint32_t interval : {1u, 2u, 3u, 10u, 300u, 1000u, 1500u}) {
    for (uint64_t slot = 0; slot < 3; ++slot) {
      for (uint64_t elapsed = slot * interval; elapsed < (slot + 5) * interval;
           ++elapsed) {
        const uint64_t next = next_slot(slot, elapsed, interval);
        ASSERT_GT(next, slot);
        if (elapsed <= (slot + 1) * interval) {
          ASSERT_EQ(next, slot + 1) << interval << " " << elapsed;
          continue;
        }
        // Half an interval at least after the end, and no slot later than
        // the first that leaves it.
        const uint64_t rest_ms = next * interval - elapsed;
        ASSERT_GE(2 * rest_ms, interval) << interval << " " << elapsed;
        ASSERT_LT(2 * rest_ms, 3 * interval) << interval << " " << elapsed;
      }
    }
  }
}

// A reply showing this display on range 1 (DC voltage, 2 V): 1.xyz V.
std::string volts(unsigned thousandths, bool positive = true) {
  return meter::encode_reply(1, {!positive, thousandths, 1000});
}

TEST(WatchPace, TheListeningAfterAReplyKeepsWithinTheInterval) {
  struct Case {
    uint32_t interval_ms;
    uint32_t listen_ms;
  };
  const Case cases[] = {
      {0, 200},  // readings at once: the full while
      {1000, 200}, {400, 200}, {399, 199}, {100, 50}, {10, 5}, {1, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(after_reply_listen_ms(c.interval_ms, 200), c.listen_ms)
        << c.interval_ms;
  }
}

TEST(WatchPace, APortThatDidNotOpenIsTriedAgainOnlyAfterARest) {
  struct Case {
    uint64_t due_in_ms;
    bool opened;
    uint64_t wait_ms;
  };
  const Case cases[] = {
      {0, true, 0},         // readings at once, on a port that opens
      {0, false, 1000},     // --interval 0 on a port that does not
      {400, false, 1000},   // an interval shorter than the rest
      {2500, false, 2500},  // one longer: its own
      {400, true, 400},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wait_before_next_ms(c.due_in_ms, c.opened), c.wait_ms)
        << c.due_in_ms << " " << c.opened;
  }
}

struct Reading {
  std::string reply;
  Cause cause;
};

Reading ok(const std::string& reply) { return Reading{reply, Cause::ok}; }

Tally tally_of(const std::vector<Reading>& readings) {
  Tally tally;
  for (const Reading& reading : readings) {
    count_reading(tally, interpret_reply(reading.reply), reading.cause);
  }
  return tally;
}

const Reading kSilent = {"", Cause::no_reply};
const Reading kHold = {std::string("\x00\xFF\x01\x20\x00", 5), Cause::hold};
const Reading kKilohertz = ok(std::string("\x00\x05\x12\x4B\x00", 5));

TEST(WatchTally, TheFiguresSayHowTheReadingsWent) {
  ASSERT_EQ(interpret_reply(volts(1200, false)).display, "-1.200");
  // Plausible bytes from a meter that sends unasked are no reading.
  const Reading flood = {volts(1999), Cause::flood};
  // A mean of -0.0000476 V: a zero, shown without a sign.
  std::vector<Reading> about_zero;
  for (int i = 0; i < 21; ++i) about_zero.push_back(ok(volts(1, i % 2 == 1)));
  struct Case {
    std::vector<Reading> readings;
    TallyFigures figures;
    ExitStatus status;
  };
  const Case cases[] = {
      {{ok(volts(1230)), kSilent, ok(volts(1240)), flood, ok(volts(1234)),
        kHold},
       {6, 3, 3, 3, 1, "V", "1.230", "1.2347", "1.240", "0.0050"},
       ExitStatus::reading},
      // The longest run on one range: the two kHz readings count, not the
      // lone volt reading, and a failed reading does not break the run.
      {{ok(volts(1000)), kKilohertz, kSilent, kKilohertz},
       {4, 3, 1, 2, 5, "kHz", "12.34", "12.340", "12.34", "0.000"},
       ExitStatus::reading},
      // One reading has no spread.
      {{ok(volts(1200, false))},
       {1, 1, 0, 1, 1, "V", "-1.200", "-1.2000", "-1.200", ""},
       ExitStatus::reading},
      {about_zero,
       {21, 21, 0, 21, 1, "V", "-0.001", "0.0000", "0.001", "0.0010"},
       ExitStatus::reading},
      // Every reading failed: no figures, and the watch's status says so.
      {{kSilent, kHold, flood},
       {3, 0, 3, 0, 0, "", "", "", "", ""},
       ExitStatus::no_reading},
  };
  for (const Case& c : cases) {
    const Tally tally = tally_of(c.readings);
    const TallyFigures figures = tally_figures(tally);
    const TallyFigures& e = c.figures;
    const std::string context = std::to_string(e.readings) + " " + e.mean;
    EXPECT_EQ(figures.readings, e.readings) << context;
    EXPECT_EQ(figures.good, e.good) << context;
    EXPECT_EQ(figures.failed, e.failed) << context;
    EXPECT_EQ(figures.run_readings, e.run_readings) << context;
    EXPECT_EQ(figures.code, e.code) << context;
    EXPECT_EQ(figures.unit, e.unit) << context;
    EXPECT_EQ(figures.min, e.min) << context;
    EXPECT_EQ(figures.mean, e.mean) << context;
    EXPECT_EQ(figures.max, e.max) << context;
    EXPECT_EQ(figures.deviation, e.deviation) << context;
    EXPECT_EQ(tally_status(tally), c.status) << context;
  }
  // Interrupted before any reading.
  EXPECT_EQ(tally_status(Tally{}), ExitStatus::reading);
}

// The counts in each language's plural, the range in its words, the
// figures in its decimal mark.
TEST(WatchTally, TheWholeSummary) {
  const Tally tally =
      tally_of({ok(volts(1000)), kKilohertz, kSilent, kKilohertz});
  EXPECT_EQ(tally_words(tally, Language::en),
            "4 readings: 3 good, 1 failed. Frequency, kHz range, 2 readings, "
            "the longest run on one range: min 12.34 kHz, mean 12.340 kHz, "
            "max 12.34 kHz, standard deviation 0.000 kHz.\n");
  EXPECT_EQ(tally_words(tally, Language::fr),
            "4 lectures : 3 bonnes, 1 \u00E9chou\u00E9e. S\u00E9rie la plus "
            "longue, fr\u00E9quence, calibre kHz, 2 lectures : min 12,34 kHz, "
            "moyenne 12,340 kHz, max 12,34 kHz, \u00E9cart type 0,000 kHz.\n");
  EXPECT_EQ(tally_words(tally_of({kSilent}), Language::en),
            "1 reading: 0 good, 1 failed.\n");
  EXPECT_EQ(tally_words(tally_of({ok(volts(1234))}), Language::fr),
            "1 lecture : 1 bonne, 0 \u00E9chou\u00E9e. S\u00E9rie la plus "
            "longue, tension continue, calibre 2 V, 1 lecture : min 1,234 V, "
            "moyenne 1,2340 V, max 1,234 V.\n");
}

TEST(WatchTally, TheSpreadIsTheSampleStandardDeviation) {
  Tally tally;
  for (unsigned v : {1000u, 1002u, 1004u, 1006u, 1008u}) {
    count_reading(tally, interpret_reply(volts(v)), Cause::ok);
  }
  // Values 1.000 to 1.008 by 0.002: mean 1.004, sample variance 1e-5.
  EXPECT_NEAR(tally.longest.mean, 1.004, 1e-12);
  EXPECT_NEAR(standard_deviation(tally.longest), std::sqrt(1e-5), 1e-12);
  EXPECT_DOUBLE_EQ(tally.longest.min, 1.0);
  EXPECT_DOUBLE_EQ(tally.longest.max, 1.008);
}

}  // namespace
}  // namespace probe
