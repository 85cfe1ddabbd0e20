// A log played back: each status keyword the probe writes and its fault.
#include "sim/replay.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "diagnosis/cause_table.h"

namespace sim {
namespace {

TEST(Replay, EveryKeywordTheProbeWritesHasItsFault) {
  // The line's doing, not the meter's: another program taking the reply,
  // a reply whose request cannot be told, a line that ended.
  const std::set<std::string> not_a_meter_fault = {"other_reader", "unmatched",
                                                   "line_ended"};
  std::set<std::string> written;
  for (size_t k = 0; k < diagnosis::kCauseCount; ++k) {
    const std::string keyword(diagnosis::kCauses[k].keyword);
    ASSERT_FALSE(keyword.empty());
    written.insert(keyword);
    EXPECT_EQ(status_fault(keyword) == nullptr,
              not_a_meter_fault.count(keyword) == 1)
        << keyword;
  }
  for (size_t k = 0; k < kStatusFaultCount; ++k) {
    EXPECT_EQ(written.count(kStatusFaults[k].status), 1u)
        << kStatusFaults[k].status;  // no row for a keyword nobody writes
  }
}

TEST(Replay, EachRowItsBytesAndItsFault) {
  const readings::Log log = readings::read_log(
      "time,port,reply,range_code,range,value,unit,status\r\n"
      "2026-12-22T17:05:03.123+01:00,com1:,00 01 13 CB 00,1,x,1.234,V,ok\r\n"
      "2026-12-22T17:05:04.123+01:00,com1:,,,,,,no_reply\r\n"
      "2026-12-22T17:05:05.123+01:00,com1:,00 01,,,,,short\r\n"
      "2026-12-22T17:05:06.123+01:00,com1:,,,,,,open_failed\r\n"
      "2026-12-22T17:05:07.123+01:00,com1:,,,,,,late\r\n"
      "2026-12-22T17:05:08.123+01:00,com1:,,,,,,other_reader\r\n"
      "2026-12-22T17:05:09.123+01:00,com1:,zz,,,,,not_plausible\r\n"
      "2026-12-22T17:05:10.123+01:00,com1:,00 01 13 CB 00,1,x,,,flood\r\n");
  ASSERT_EQ(log.rows.size(), 8u);
  size_t unreplayed = 0;
  const std::vector<Answer> answers = replay_answers(log, unreplayed);
  // The failed open took no open; another reader and bytes that are no
  // hex are counted, not replayed.
  EXPECT_EQ(unreplayed, 2u);
  ASSERT_EQ(answers.size(), 5u);
  EXPECT_EQ(answers[0].reply, std::string("\x00\x01\x13\xCB\x00", 5));
  EXPECT_FALSE(answers[0].faults.silent);
  EXPECT_EQ(answers[0].faults.delay_ms, 0);
  EXPECT_TRUE(answers[1].faults.silent);
  EXPECT_EQ(answers[2].reply, std::string("\x00\x01", 2));
  EXPECT_FALSE(answers[2].faults.silent);
  // Late: past the driver's second, a whole reply standing in.
  EXPECT_GT(answers[3].faults.delay_ms, 1000);
  EXPECT_EQ(answers[3].reply.size(), 5u);
  EXPECT_TRUE(answers[4].faults.flood);
}

TEST(Replay, ADiodeTestRowWithoutUnitIsPlayed) {
  // The watch writes no unit for the diode test's reading.
  const readings::Log log = readings::read_log(
      "2026-12-22T17:05:03.123+01:00,com1:,00 06 43 D4 00,6,Diode test,"
      "0.543,,ok\r\n");
  size_t unreplayed = 0;
  const std::vector<Answer> answers = replay_answers(log, unreplayed);
  EXPECT_EQ(unreplayed, 0u);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].reply, std::string("\x00\x06\x43\xD4\x00", 5));
}

}  // namespace
}  // namespace sim
