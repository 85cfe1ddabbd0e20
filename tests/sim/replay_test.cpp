// A log played back: each status keyword the probe writes and its fault,
// each line's play, and the tally that tells the rows answered by silence.
#include "sim/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "readings/log_status.h"
#include "sim/replay_file.h"

namespace sim {
namespace {

// Eight columns, in the order that the rows built below have to follow.
const char kHeader[] = "time,port,reply,range_code,range,value,unit,status";
// The first two columns with the comma that ends the second, so the text added after it starts at
// the reply.
const char kTime[] = "2026-12-22T17:05:03.123+01:00,com1:,";

// Completes a line from its reply onwards. Five commas before a status leave reply, range code,
// range, value and unit empty: row(",,,,,no_reply") has all eight columns, while row("00 01")
// stops at the third and is no whole row.
std::string row(const std::string& rest) { return kTime + rest; }

// Holds the probe's keywords and the simulator's faults to each other in both directions: a
// keyword added on one side alone fails here.
TEST(Replay, EveryKeywordTheProbeWritesHasItsFault) {
  // The line's doing, not the meter's: another program taking the reply,
  // a reply whose request cannot be told, a line that ended; and a port
  // that did not open. No meter makes them again.
  const std::set<std::string> unplayed = {"other_reader", "unmatched",
                                          "line_ended", "open_failed"};
  std::set<std::string> written;
  for (size_t k = 0; k < readings::kCauseKeywordCount; ++k) {
    const std::string keyword(readings::kCauseKeywords[k].keyword);
    ASSERT_FALSE(keyword.empty());
    written.insert(keyword);
    const StatusFault* fault = status_fault(keyword);
    // The lookup gives a null pointer for a keyword it does not know, so the test has to stop here
    // before the fault is read.
    ASSERT_NE(fault, nullptr) << keyword;
    // Comparing two truth values checks both sides at once: the four keywords listed above must
    // have a reason for not being played, and the others must have none.
    EXPECT_EQ(fault->unplayed != Unplayed::none, unplayed.count(keyword) == 1)
        << keyword;
  }
  for (size_t k = 0; k < kStatusFaultCount; ++k) {
    EXPECT_EQ(written.count(kStatusFaults[k].status), 1u)
        << kStatusFaults[k].status;  // no row for a keyword nobody writes
  }
}

TEST(Replay, EachLineItsPlay) {
  const std::string reading("\x00\x01\x13\xCB\x00", 5);
  struct Case {
    std::string line;
    std::string reply;  // sent, unless silent
    bool silent;
    Unplayed unplayed;
  };
  // Silence has two meanings here. For no_reply it is the faithful play, with Unplayed::none; for
  // the rows with a reason it stands in for something that cannot be played. The last line is a
  // good row made longer than kLineMax by spaces, and is refused for its length alone.
  const Case cases[] = {
      {row("00 01 13 CB 00,1,x,1.234,V,ok"), reading, false, Unplayed::none},
      // The diode test's reading has no unit.
      {row("00 06 A9 F0 00,6,Diode test,0.543,,ok"),
       std::string("\x00\x06\xA9\xF0\x00", 5), false, Unplayed::none},
      {row(",,,,,no_reply"), "", true, Unplayed::none},
      {row("00 01,,,,,short"), std::string("\x00\x01", 2), false,
       Unplayed::none},
      {row("00 01 13 CB 00,1,x,,,flood"), reading, false, Unplayed::none},
      {row(",,,,,open_failed"), "", true, Unplayed::took_no_open},
      {row(",,,,,other_reader"), "", true, Unplayed::not_the_meter},
      {row(",,,,,line_ended"), "", true, Unplayed::not_the_meter},
      {row("zz,,,,,not_plausible"), "", true, Unplayed::reply_unreadable},
      {row(",,,,,lost_in_space"), "", true, Unplayed::unknown_status},
      {row("00 01"), "", true, Unplayed::not_a_row},
      {"garbage", "", true, Unplayed::not_a_row},
      {row("00 01 13 CB 00,1,x,1.234,V,ok") + std::string(kLineMax, ' '), "",
       true, Unplayed::not_a_row},
  };
  for (const Case& c : cases) {
    // The trace is cut to 80 characters because the last case is longer than kLineMax.
    SCOPED_TRACE(c.line.substr(0, 80));
    const std::optional<RowPlay> play = play_of_line(c.line);
    // Even garbage yields a play, since it still uses up an open of the port; no play at all is
    // kept for blank lines and the header, checked at the end.
    ASSERT_TRUE(play);
    EXPECT_EQ(play->unplayed, c.unplayed);
    EXPECT_EQ(play->answer.faults.silent, c.silent);
    if (!c.silent) {
      EXPECT_EQ(play->answer.reply, c.reply);
    }
  }
  // Late: past the driver's second, a whole reply standing in.
  const std::optional<RowPlay> late = play_of_line(row(",,,,,late"));
  ASSERT_TRUE(late);
  EXPECT_GT(late->answer.faults.delay_ms, 1000);
  EXPECT_EQ(late->answer.reply.size(), 5u);
  // Lines that take no open.
  bool header = false;
  // Both a blank line and the header give no play; the flag is what tells them apart.
  EXPECT_FALSE(play_of_line("", &header));
  EXPECT_FALSE(header);
  EXPECT_FALSE(play_of_line(kHeader, &header));
  EXPECT_TRUE(header);
}

// Feeds the lines in order, as the tally numbers them by the calls it gets, blank lines and the
// header included.
ReplayTally tally_of(const std::vector<std::string>& lines) {
  ReplayTally tally;
  for (const std::string& line : lines) tally.add(line);
  return tally;
}

TEST(Replay, TheTallyCountsEachReasonAndItsFirstLine) {
  const ReplayTally tally =
      tally_of({kHeader, row("00 01 13 CB 00,1,x,1.234,V,ok"), "cut sho",
                row(",,,,,open_failed"), "", row(",,,,,other_reader"),
                row(",,,,,unmatched"), "cut again", row(",,,,,no_reply")});
  EXPECT_TRUE(tally.holds_log());
  EXPECT_EQ(tally.lines, 9u);
  EXPECT_EQ(tally.rows, 7u);
  EXPECT_EQ(tally.silent_rows(), 5u);
  // The counts and the first lines are arrays indexed by the reason's enum value.
  const auto at = [](Unplayed why) { return static_cast<size_t>(why); };
  EXPECT_EQ(tally.unplayed[at(Unplayed::not_a_row)], 2u);
  EXPECT_EQ(tally.first_line[at(Unplayed::not_a_row)], 3u);
  EXPECT_EQ(tally.unplayed[at(Unplayed::took_no_open)], 1u);
  EXPECT_EQ(tally.first_line[at(Unplayed::took_no_open)], 4u);
  EXPECT_EQ(tally.unplayed[at(Unplayed::not_the_meter)], 2u);
  EXPECT_EQ(tally.first_line[at(Unplayed::not_the_meter)], 6u);

  const std::string english =
      unplayed_report(tally, "--replay day.csv", text::Language::en);
  // Reasons that did not occur get no line. A count of one drops "the first:", and the last line
  // names the statuses of its reason as a group, so line_ended appears although this log has none.
  EXPECT_EQ(english,
            "tes2730-sim: --replay day.csv: 5 rows of 7 are answered by "
            "silence, not as logged, and still take their opens of the "
            "terminal:\n"
            "  2 lines that are no whole row of a log (the first: line 3)\n"
            "  1 row of open_failed (line 4): the port did not open, which no "
            "meter makes again\n"
            "  2 rows of other_reader, unmatched, line_ended (the first: line "
            "6): the line's doing, not the meter's\n");
  const std::string french =
      unplayed_report(tally, "--replay day.csv", text::Language::fr);
  EXPECT_NE(french.find("5 lignes sur 7 reçoivent le silence"),
            std::string::npos)
      << french;
  EXPECT_NE(french.find("(la première : ligne 3)"), std::string::npos)
      << french;
  // With each row playable there is nothing to warn about, and the report is empty rather than a
  // line saying zero.
  EXPECT_EQ(unplayed_report(tally_of({kHeader, row(",,,,,no_reply")}), "f",
                            text::Language::en),
            "");
}

TEST(Replay, AFileHoldsALogByItsHeaderOrOneRow) {
  struct Case {
    std::vector<std::string> lines;
    bool holds_log;
  };
  // A header is enough without rows, and a whole row is enough without a header. The last case is
  // a header in the spreadsheet form: a byte order mark, semicolons and a carriage return left at
  // the end must not hide it.
  const Case cases[] = {
      {{}, false},
      {{"", ""}, false},
      {{"\x89PNG\r", "\x1A", "IHDR junk"}, false},
      {{"<?xml version=\"1.0\"?>", "<svg>"}, false},
      {{kHeader}, true},  // a watch that has read nothing yet
      {{kHeader, "garbage"}, true},
      {{row(",,,,,no_reply")}, true},  // a log cut from its top
      {{"\xEF\xBB\xBFtime;port;reply;range_code;range;value;unit;status\r"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.empty() ? "(empty)" : c.lines[0]);
    EXPECT_EQ(tally_of(c.lines).holds_log(), c.holds_log);
  }
}

TEST(Replay, TheFileGivesItsRowsInTurnAfterItsTally) {
  // CR LF and LF, a line far too long, a last line without its end.
  const std::string text =
      std::string(kHeader) + "\r\n" + row("00 01 13 CB 00,1,x,1.234,V,ok") +
      "\r\n" + std::string(200000, 'x') + "\n\n" + row(",,,,,no_reply");
  // A writable array, because mkstemp puts the name it chose in place of the X's.
  char path[] = "/tmp/replay_file_test_XXXXXX";
  const int descriptor = mkstemp(path);
  ASSERT_GE(descriptor, 0);
  close(descriptor);
  // Binary mode keeps the line ends exactly as written, so CR LF and LF both reach the reader.
  std::FILE* file = std::fopen(path, "wb");
  ASSERT_NE(file, nullptr);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);

  ReplayFile replay;
  ASSERT_EQ(replay.open(path), 0);
  ReplayTally tally;
  // The tally reads the file through to its end, yet next_row below still starts at the first row.
  ASSERT_EQ(replay.tally(tally), 0);
  // The reading, the overlong line and the last line count; the header and the blank line do not.
  // Just the overlong one is a silent row.
  EXPECT_EQ(tally.rows, 3u);
  EXPECT_EQ(tally.silent_rows(), 1u);
  const std::optional<RowPlay> first = replay.next_row();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->unplayed, Unplayed::none);
  EXPECT_EQ(first->answer.reply.size(), 5u);
  const std::optional<RowPlay> second = replay.next_row();
  ASSERT_TRUE(second);
  // The 200000 characters come back as one unplayable row, not as several pieces, so the rows
  // after it keep their turn.
  EXPECT_EQ(second->unplayed, Unplayed::not_a_row);
  const std::optional<RowPlay> third = replay.next_row();
  ASSERT_TRUE(third);
  EXPECT_EQ(third->unplayed, Unplayed::none);
  EXPECT_TRUE(third->answer.faults.silent);
  EXPECT_FALSE(replay.next_row());
  std::remove(path);

  // A folder: refused as it opens (Windows) or as it is read (Linux).
  ReplayFile folder;
  int error = folder.open(".");
  // The folder is read only if it opened, so the error kept is that of the first step to fail.
  if (error == 0) error = folder.tally(tally);
  EXPECT_NE(error, 0);
}

}  // namespace
}  // namespace sim
