// The watch's pace and its end-of-watch summary.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "meter/reply_encoder.h"
#include "probe/diagnosis_names.h"
#include "probe/watch_pace.h"
#include "probe/watch_tally.h"

namespace probe {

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

TEST(WatchTally, TheWordsSayHowTheReadingsWent) {
  ASSERT_EQ(interpret_reply(volts(1200, false)).display, "-1.200");
  struct Reading {
    std::string reply;
    Cause cause;
  };
  const auto ok = [](const std::string& reply) {
    return Reading{reply, Cause::ok};
  };
  const Reading silent = {"", Cause::no_reply};
  const Reading hold = {std::string("\x00\xFF\x01\x20\x00", 5), Cause::hold};
  const Reading kilohertz = ok(std::string("\x00\x05\x12\x4B\x00", 5));
  // Plausible bytes from a meter that sends unasked are no reading.
  const Reading flood = {volts(1999), Cause::flood};
  struct Case {
    std::vector<Reading> readings;
    std::string en;
    std::string fr;
    int status;
  };
  const Case cases[] = {
      {{ok(volts(1230)), silent, ok(volts(1240)), flood, ok(volts(1234)), hold},
       "6 readings: 3 good, 3 failed. DC voltage, 2 V range, 3 readings, the "
       "longest run on one range: "
       "min 1.230 V, mean 1.2347 V, max 1.240 V, standard deviation "
       "0.0050 V.\n",
       "6 lectures : 3 bonnes, 3 \u00E9chou\u00E9es. S\u00E9rie la plus "
       "longue, tension continue, "
       "calibre 2 V, 3 lectures : min 1,230 V, moyenne 1,2347 V, max "
       "1,240 V, \u00E9cart type 0,0050 V.\n",
       0},
      // The longest run on one range: the two kHz readings count, not the
      // lone volt reading, and a failed reading does not break the run.
      {{ok(volts(1000)), kilohertz, silent, kilohertz},
       "4 readings: 3 good, 1 failed. Frequency, kHz range, 2 readings, the "
       "longest run on one range: "
       "min 12.34 kHz, mean 12.340 kHz, max 12.34 kHz, standard deviation "
       "0.000 kHz.\n",
       "4 lectures : 3 bonnes, 1 \u00E9chou\u00E9e. S\u00E9rie la plus longue, "
       "fr\u00E9quence, "
       "calibre kHz, 2 lectures : min 12,34 kHz, moyenne 12,340 kHz, max "
       "12,34 kHz, \u00E9cart type 0,000 kHz.\n",
       0},
      {{ok(volts(1200, false))},
       "1 reading: 1 good, 0 failed. DC voltage, 2 V range, 1 reading, the "
       "longest run on one range: min "
       "-1.200 V, mean -1.2000 V, max -1.200 V, standard deviation 0.0000 "
       "V.\n",
       "1 lecture : 1 bonne, 0 \u00E9chou\u00E9e. S\u00E9rie la plus longue, "
       "tension continue, calibre "
       "2 V, 1 lecture : min -1,200 V, moyenne -1,2000 V, max -1,200 V, "
       "\u00E9cart type 0,0000 V.\n",
       0},
      // Every reading failed: no values, and the watch's status says so.
      {{silent, hold, flood},
       "3 readings: 0 good, 3 failed.\n",
       "3 lectures : 0 bonne, 3 \u00E9chou\u00E9es.\n",
       3},
  };
  for (const Case& c : cases) {
    Tally tally;
    for (const Reading& reading : c.readings) {
      count_reading(tally, interpret_reply(reading.reply), reading.cause);
    }
    EXPECT_EQ(tally_words(tally, Language::en), c.en);
    EXPECT_EQ(tally_words(tally, Language::fr), c.fr);
    EXPECT_EQ(status_code(tally_status(tally)), c.status);
  }
  EXPECT_EQ(tally_status(Tally{}),
            ExitStatus::reading);  // interrupted before any reading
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
