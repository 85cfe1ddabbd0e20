// The cause of an exchange, its exit status and log keyword, and what the
// probe says of it.
#include "diagnosis/cause.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "diagnosis/reply_words.h"
#include "meter/reply_encoder.h"
#include "meter/reply_meaning.h"
#include "meter/timed_exchange.h"
#include "process/exit_status.h"
#include "readings/log_status.h"
#include "tests/common/line_schedule.h"

namespace diagnosis {

using meter::interpret_reply;
using meter::TimedReply;
using process::status_code;
using readings::Cause;
using readings::csv_keyword;
using text::Language;

namespace {

// The length is passed because the first byte is zero: without it the constructor would stop there
// and give an empty string. The second byte is the range code, here 1.
const std::string kGood("\x00\x01\x13\xCB\x00", 5);   // 1.234 V
// Only the second byte differs from kGood's, FF for 01, so a test that changes its outcome between
// the two rests on that byte alone.
const std::string kHold("\x00\xFF\x13\xCB\x00", 5);   // HOLD
const std::string kCode7("\x00\x07\x13\xCB\x00", 5);  // no range of it

// How the exchange told whose the reply was.
enum class Told {
  // examined_of marks the reply as the request's own only when all five bytes came in time. For a
  // part of a reply, or for none, this value just means that no doubt was raised.
  own,
  // The reading's request goes first and a second one follows it. The second hears nothing in 1001
  // ms, so it does not bear out the first reply.
  unconfirmed,
  // The request was asked again on a quiet line, and its reply does not fit the one that the first
  // request heard at 90 ms.
  disagreed,
  // The second request is answered at once, but the line then never stays quiet long enough for
  // the request to be asked again.
  never_quiet,
  // The request asked again hears nothing, while replies to the earlier requests came late, as the
  // line went quiet. This is what tells a very late meter from a silent one.
  nothing_again,
  others_only,  // asked again, only replies that answer other requests
  stray_only    // one reply first, then nothing, even while going quiet
};

// What one exchange heard, in a form short enough for a table row. The rows fill the members by
// position, so their order is part of every row: a new member goes last with a default, or later
// values would shift onto the wrong members, often without a compile error.
struct Facts {
  // What the receive took before it ended. Five bytes are a whole reply; line_of then records the
  // bytes after it, and with fewer it records the late ones.
  std::string bytes;
  // One time for each byte, in ms from the request. It must not be empty when there are bytes,
  // since line_of reads its last element and examined_of its first.
  std::vector<uint32_t> arrival_ms;
  // When the receive ended, in ms from the request. A receive that ran to the 1000 ms deadline has
  // 1001 here; with fewer than five bytes, a small value such as 2 or 5 stands for a line that
  // ended.
  uint32_t total_ms;
  // How many bytes followed a whole reply without a request. It counts only when `bytes` holds
  // five.
  uint32_t after_bytes = 0;
  // How many bytes came past the deadline, all at late_ms. They are recorded as zeros, since only
  // their number and time matter, and only after a reply of fewer than five bytes.
  uint32_t late_bytes = 0;
  uint32_t late_ms = 0;
  // Whether another program has the port open. It goes to find_cause as it is, and also puts a
  // process named cat, number 4242, where the words can quote it.
  bool reader = false;
  Told told = Told::own;
  // Whether the bytes after the reply stopped. If so the listening lasts until 200 ms after the
  // reply's last byte; if not it ends at 20 ms, only 8 ms after the extra bytes, so no quiet is
  // seen.
  bool after_stopped = true;
  // The first of the bytes after the reply, for cases that depend on their values. It is cut to
  // after_bytes, so it adds nothing when that count is 0.
  std::string after_head = "";
  int64_t hang_up_ms = -1;  // the line ended past the deadline, then
};

// The reading's request goes out then.
constexpr int64_t kRequestAt = 10000;

// The tellings in which the reading's request is the third on the line, after two earlier ones.
// For unconfirmed and never_quiet the extra request comes after the reading's instead, so they are
// not among these.
bool asked_again(Told told) {
  return told == Told::disagreed || told == Told::nothing_again ||
         told == Told::others_only || told == Told::stray_only;
}

// The exchange's record of the facts: its events, as the exchange records
// them.
meter::LineSchedule line_of(const Facts& facts, bool waited) {
  using meter::Asking;
  using meter::Listening;
  // The calls below append events in the order they are made, so that order is the record. Times
  // count from 0 until the first request, and from the latest request after it.
  meter::LineSchedule line;
  // The port opens at 2600 and is listened to until 3000, which is where the first request goes
  // when the request is asked again. In the other tellings the reading's request still goes out at
  // 10000, so one value of kRequestAt serves them all.
  line.open(kRequestAt - 7400)
      .listened(Listening::before, kRequestAt - 7400, kRequestAt - 7000);
  // How the reading's request is marked in the record: a plain reading, unless two earlier
  // requests make it the one asked again.
  Asking asking = Asking::reading;
  // On the record's clock the requests go out at 3000, 4000 and 10000. request() takes a time from
  // 0, whereas the replies and listenings chained to it count from that request.
  if (asked_again(facts.told)) {
    // The first request heard a whole reply at 90 ms, the request again at
    // once one at once; then the line went quiet, and the request asked
    // again is the reading's.
    line.ask(kRequestAt - 7000, kGood, {90, 91, 92, 93, 94}, 95)
        .listened(Listening::after, 95, 300)
        .ask(kRequestAt - 6000, kGood, {1, 2, 3, 4, 5}, 6, Asking::at_once)
        .listened(Listening::after, 6, 300);
    // A late meter's replies to the earlier requests come while the line
    // goes quiet.
    if (facts.told == Told::nothing_again) {
      // These times count from the request at 4000, so the reply is on the line from 5000 to 5004.
      // It is added ahead of the quiet listening because a listening is recorded at its end, after
      // the bytes it heard.
      line.bytes(kGood, {1000, 1001, 1002, 1003, 1004});
    }
    // The listening for quiet runs from 4300 to 9990, 10 ms before the reading's request. Even
    // after the late reply that ends at 5004, it leaves 4986 ms of silence, more than the 4000 ms
    // that the words speak of.
    line.listened(Listening::quiet, 300, 5990);
    asking = Asking::again;
  }
  // From here on, times count from kRequestAt. ask() also records the end of the receive and, if
  // that came too early for a reply so short, the line's end.
  line.ask(kRequestAt, facts.bytes, facts.arrival_ms, facts.total_ms, asking);
  // A receive that gave up long before the deadline with part of a reply means that the line is
  // gone, so no late listening can follow. Two bytes and an end at 5 ms count as ended; no bytes
  // and an end at 1001 ms do not.
  const bool ended = facts.bytes.size() < 5 && facts.total_ms < 900;
  // With `waited` false nothing past the deadline is recorded, not even the late bytes, as in a
  // scan that keeps to the deadline. The words then name 1000 ms as the limit instead of 4000.
  if (waited && facts.bytes.size() < 5 && !ended) {
    // The late bytes, as they came, and the line's end.
    line.bytes(std::string(facts.late_bytes, '\0'), {facts.late_ms});
    // The hang-up is recorded before the listening that it cut short, and both carry the same
    // time, for instance 1532 ms after the request.
    if (facts.hang_up_ms >= 0) line.hang_up(facts.hang_up_ms);
    // The late listening starts where the receive ended and lasts until 4000 ms after the request.
    // That is the source of the 3000 ms past the deadline in the words for a silent meter.
    line.listened(Listening::late, facts.total_ms,
                  facts.hang_up_ms >= 0 ? facts.hang_up_ms : 4000);
  }
  // Only a whole reply can have bytes after it; what follows a shorter one is recorded above as
  // its late bytes.
  if (facts.bytes.size() == 5) {
    // The bytes after the reply, 12 ms after its last, then quiet or not.
    const int64_t end = facts.arrival_ms.back();
    // The head is padded with zeros and then cut to the count. A head of 5 bytes with after_bytes
    // 59451 gives those 5 and 59446 zeros; a count of 0 gives an empty string, whatever the head.
    const std::string after =
        (facts.after_head + std::string(facts.after_bytes, '\0'))
            .substr(0, facts.after_bytes);
    // One time is given for all of these bytes, and bytes() repeats it for each. With the reply's
    // last byte at 1, the extra ones are at 13 and the listening ends at 201, or at 21 when they
    // did not stop. With no extra bytes only the listening is recorded.
    line.bytes(after, {end + 12})
        .listened(Listening::after, facts.total_ms,
                  end + (facts.after_stopped ? 200 : 20));
  }
  // The second request goes out at 14100 on the record's clock, 100 ms after a late listening
  // would have ended, and its receive runs to 1001 ms with nothing heard.
  if (facts.told == Told::unconfirmed) {
    line.ask(kRequestAt + 4100, "", {}, 1001, Asking::at_once);
  }
  // The second request hears a whole reply at once, yet the listening for quiet still fails: it
  // runs from 300 to 12300 ms after that request and is recorded as never quiet, so no request is
  // asked again.
  if (facts.told == Told::never_quiet) {
    line.ask(kRequestAt + 4100, kGood, {1, 2, 3, 4, 5}, 6, Asking::at_once)
        .listened(Listening::after, 6, 300)
        .listened(Listening::never_quiet, 300, 12300);
  }
  return line;
}

// Builds what the probe would hold after an exchange with these facts. The record comes from
// line_of and the judgement is written by hand, so that a test of the causes and words does not
// hang on the judge. The meaning and the cause come from interpret_reply and find_cause
// themselves. `waited` false leaves out the listening past the deadline.
Examined examined_of(const Facts& facts, bool waited = true) {
  Examined examined;
  examined.failure = {};
  // reply() also judges the record, but that judgement is replaced below. The events and the clean
  // start are what is kept of it.
  examined.reply = line_of(facts, waited).reply();
  TimedReply& reply = examined.reply;
  // Counts the bytes on both sides of the deadline: 4 in time and 1 late make a whole reply, as do
  // 0 and 5, while 0 and 3 do not.
  const bool whole = facts.bytes.size() + facts.late_bytes == 5;
  // What the judgement said of the line.
  meter::Judgement& judged = reply.judged;
  // Starts from a fresh judgement, so that a field not set below has its default and not a value
  // that the judge left. Each telling then sets only what it is about.
  judged = meter::Judgement{};
  judged.explained = true;
  // When the reply began, in ms from the request: its first byte in time or, if none came in time,
  // the moment of the late ones.
  const uint32_t start =
      facts.bytes.empty() ? facts.late_ms : facts.arrival_ms.front();
  meter::Frame frame;
  // A frame's time is on the record's clock, unlike reply_ms and delay_ms, which count from the
  // request: a reply 1502 ms late begins at 11502.
  frame.from = kRequestAt + start;
  frame.bytes = 5;
  // A part of a reply makes no frame, so the list stays empty unless a telling below fills it.
  if (whole) judged.frames = {frame};
  switch (facts.told) {
    case Told::own:
      if (whole) {
        judged.reply_known = true;
        judged.reply_ms = start;
        // Only a reply that came whole in time is marked as the request's own here. One that was
        // partly or wholly late is known by reply_known and its time.
        if (facts.bytes.size() == 5) judged.whose = meter::Whose::own;
        // The delay is known only when all five bytes came past the deadline. Five bytes at 1502
        // give a delay of 1502 and the cause late; 4 bytes in time and 1 at 1200 set no delay, and
        // the cause is slow.
        if (facts.bytes.empty()) {
          judged.delay_known = true;
          judged.delay_ms = facts.late_ms;
        }
      } else {
        // Unanswered means that nothing at all came, in time or late. Three bytes out of five are
        // an answer cut short, not silence.
        judged.unanswered = facts.bytes.empty() && facts.late_bytes == 0;
      }
      break;
    case Told::unconfirmed:
      // A whole reply in time is marked unproven. One astride the deadline, 2 bytes and then 3,
      // keeps the default here, and the table still expects it to be unmatched.
      if (facts.bytes.size() == 5) judged.whose = meter::Whose::unproven;
      // A request whose reply is not accounted for may still get one after the probe has finished.
      // It is set in each telling but own, and the expected lines for those end by warning the
      // next program that reads the port.
      judged.on_its_way = true;
      break;
    case Told::disagreed:
    case Told::never_quiet:
    case Told::nothing_again:
    case Told::others_only:
    case Told::stray_only:
      // These five tellings share one body, and the tests on `told` below add what sets each
      // apart. Disagreed and never_quiet add nothing: they differ from each other only in the
      // record.
      if (facts.bytes.size() == 5) judged.whose = meter::Whose::unproven;
      // A late meter's replies to the earlier requests come while the line
      // goes quiet, and answer them.
      if (facts.told == Told::nothing_again) {
        // Both fields are needed: unanswered alone is what a silent meter gives, and the one
        // delayed reply to an earlier request turns the expected cause from no_reply into late.
        judged.unanswered = true;
        judged.ours_delayed = 1;
        judged.frames = {frame};
      }
      // No delayed reply is counted here, so the expected cause is no_reply. The frames stay empty
      // too: the 90 ms that the words quote for the stray reply comes from the record's events.
      if (facts.told == Told::stray_only) judged.unanswered = true;
      // The first request's reply, at 90 ms, answers another request.
      if (facts.told == Told::others_only) {
        // On the record's clock this is 3090: the first request at 3000 and its reply 90 ms later.
        // It replaces the time worked out above, which belongs to the reading's own request.
        frame.from = kRequestAt - 7000 + 90;
        judged.frames = {frame};
        judged.others = 1;
      }
      judged.on_its_way = true;
      break;
  }
  // Says that the system hid no process from the search for readers. When it is false, the words
  // for a silent port must allow for a reader that could not be seen.
  examined.readers.all_seen = true;
  if (facts.reader) examined.readers.processes = {{"cat", 4242}};
  // Only the bytes that came in time are interpreted, as the driver would have them. Late bytes
  // count for the cause but not for the reading.
  examined.meaning = interpret_reply(facts.bytes);
  // find_cause is told only whether there is a reader. The name and number of the process reach
  // the words through examined.readers.
  const Finding finding =
      find_cause(examined.reply, examined.meaning, facts.reader);
  examined.cause = finding.cause;
  examined.variant = finding.variant;
  return examined;
}

// Runs each set of facts through find_cause and checks the three things that users and scripts see
// of it. The expected statuses fall into groups: 0 for a reading, 3 when no whole reply came in
// time, 4 when what came is no usable reading, and 6 when it cannot be told whose reply it was.
TEST(Cause, TheExchangeNamesOneCauseWithItsStatusAndKeyword) {
  struct Case {
    const char* what;
    Facts facts;
    Cause cause;
    int status;
    // The word in the reading log, which need not be the enumerator's name: short_reply is logged
    // as short.
    const char* keyword;
  };
  // Several rows stand in pairs on either side of a limit. A lone first byte at 499 ms is a short
  // reply and at 501 ms a slow one, half the deadline being 500. Five extra bytes that stop are
  // harmless and five still coming are a flood, but 59451 are a flood even if they stop. Others
  // fix which cause wins: a flood over HOLD, a whole reply over another reader, and the line's end
  // over a late meter.
  const Case cases[] = {
      {"whole and prompt", {kGood, {1, 1, 1, 1, 2}, 2}, Cause::ok, 0, "ok"},
      {"whole at the deadline",
       {kGood, {1000, 1000, 1000, 1000, 1001}, 1001},
       Cause::ok,
       0,
       "ok"},
      {"a few stray bytes after",
       {kGood, {1, 1, 1, 1, 1}, 1, 3},
       Cause::ok,
       0,
       "ok"},
      {"another reply's worth after, still coming",
       {kGood, {1, 1, 1, 1, 1}, 1, 5, 0, 0, false, Told::own, false},
       Cause::flood,
       4,
       "flood"},
      {"a flood of a HOLD meter",
       {kHold, {1, 1, 1, 1, 1}, 1, 175, 0, 0, false, Told::own, false},
       Cause::flood,
       4,
       "flood"},
      {"HOLD", {kHold, {1, 1, 1, 1, 1}, 1}, Cause::hold, 4, "hold"},
      {"a code of no range",
       {kCode7, {1, 1, 1, 1, 1}, 1},
       Cause::not_plausible,
       4,
       "not_plausible"},
      {"silent", {"", {}, 1001}, Cause::no_reply, 3, "no_reply"},
      {"late", {"", {}, 1001, 0, 5, 1502}, Cause::late, 3, "late"},
      // The adapter unplugged, the port failed: the line ends before the
      // deadline.
      {"hung up at once", {"", {}, 2}, Cause::line_ended, 3, "line_ended"},
      {"hung up mid-reply",
       {kGood.substr(0, 2), {1, 1}, 5},
       Cause::line_ended,
       3,
       "line_ended"},
      {"cut after a quick start",
       {kGood.substr(0, 3), {10, 20, 30}, 1001},
       Cause::short_reply,
       3,
       "short"},
      {"a byte every 300 ms",
       {kGood.substr(0, 4), {0, 300, 600, 900}, 1001},
       Cause::slow,
       3,
       "slow"},
      {"last byte near the deadline",
       {kGood.substr(0, 3), {920, 960, 990}, 1001},
       Cause::slow,
       3,
       "slow"},
      {"a first byte past half the deadline",
       {kGood.substr(0, 1), {501}, 1001},
       Cause::slow,
       3,
       "slow"},
      {"a first byte before half of it",
       {kGood.substr(0, 1), {499}, 1001},
       Cause::short_reply,
       3,
       "short"},
      {"the rest came past the deadline",
       {kGood.substr(0, 3), {10, 20, 30}, 1001, 0, 2, 1100},
       Cause::slow,
       3,
       "slow"},
      {"another reader, nothing came",
       {"", {}, 1001, 0, 0, 0, true},
       Cause::other_reader,
       3,
       "other_reader"},
      {"another reader, part came",
       {kGood.substr(0, 2), {1, 1}, 1001, 0, 0, 0, true},
       Cause::other_reader,
       3,
       "other_reader"},
      {"another reader, all came",
       {kGood, {1, 1, 1, 1, 1}, 1, 0, 0, 0, true},
       Cause::ok,
       0,
       "ok"},
      // Whose reply: one that may answer another request is no reading.
      {"a prompt reply the second request does not bear out",
       {kGood, {80, 80, 80, 80, 81}, 81, 0, 0, 0, false, Told::unconfirmed},
       Cause::unmatched,
       6,
       "unmatched"},
      {"asked again, a reply the first request did not hear",
       {kGood, {495, 495, 495, 495, 496}, 496, 0, 0, 0, false, Told::disagreed},
       Cause::unmatched,
       6,
       "unmatched"},
      {"asked again, a late reply the first did not hear",
       {"", {}, 1001, 0, 5, 2100, false, Told::disagreed},
       Cause::unmatched,
       6,
       "unmatched"},
      {"a line that never went quiet",
       {kGood, {80, 80, 80, 80, 81}, 81, 0, 0, 0, false, Told::never_quiet},
       Cause::unmatched,
       6,
       "unmatched"},
      {"asked again on a quiet line, nothing within the listening",
       {"", {}, 1001, 0, 0, 0, false, Told::nothing_again},
       Cause::late,
       3,
       "late"},
      // The request asked again heard only part of a reply, past the
      // deadline, and the reply the first request heard answers another
      // request: none is known to be its own.
      {"asked again, only replies that answer other requests",
       {"", {}, 1001, 0, 3, 1752, false, Told::others_only},
       Cause::unmatched,
       6,
       "unmatched"},
      // A silent meter, and one stray reply on its line: no reply came to
      // the earlier requests as the line went quiet either.
      {"asked again, one stray reply and nothing else",
       {"", {}, 1001, 0, 0, 0, false, Told::stray_only},
       Cause::no_reply,
       3,
       "no_reply"},
      // The line hung up after the first reply: the request asked again
      // hears nothing, at once.
      {"asked again on a quiet line, the line ended",
       {"", {}, 0, 0, 0, 0, false, Told::nothing_again},
       Cause::line_ended,
       3,
       "line_ended"},
      {"a late reply, its own",
       {"", {}, 1001, 0, 5, 1500},
       Cause::late,
       3,
       "late"},
      // A reply whole at the deadline, some of it past: another request's
      // late reply, until a quiet line shows it the meter's own.
      {"astride the deadline, the line never quiet",
       {kGood.substr(0, 1), {1000}, 1001, 0, 4, 1001, false, Told::never_quiet},
       Cause::unmatched,
       6,
       "unmatched"},
      {"astride the deadline, the second request not bearing it out",
       {kGood.substr(0, 2),
        {999, 999},
        1001,
        0,
        3,
        1002,
        false,
        Told::unconfirmed},
       Cause::unmatched,
       6,
       "unmatched"},
      // Its own: the driver takes what came in time, as from a slow meter.
      {"astride the deadline, its own",
       {kGood.substr(0, 4), {998, 998, 999, 1000}, 1001, 0, 1, 1001},
       Cause::slow,
       3,
       "slow"},
      // One frame after each reply, then nothing: the driver reads such a
      // meter; bytes that never stop are a flood.
      {"one extra frame that stops",
       {kGood, {1, 1, 1, 1, 1}, 1, 5, 0, 0, false, Told::own, true, kGood},
       Cause::ok,
       0,
       "ok"},
      {"bytes that never stop",
       {kGood, {1, 1, 1, 1, 1}, 1, 5, 0, 0, false, Told::own, false, kGood},
       Cause::flood,
       4,
       "flood"},
      // A flood that paused long enough for the listening to end quiet.
      {"thousands of bytes, then a pause",
       {kGood, {1, 1, 1, 1, 1}, 1, 59451, 0, 0, false, Told::own, true, kGood},
       Cause::flood,
       4,
       "flood"},
      // The request sent back ahead of the reply, or alone.
      {"a half-duplex echo",
       {std::string("\x20\x00\x01\x13\xCB", 5),
        {1, 1, 1, 1, 1},
        1,
        1,
        0,
        0,
        false,
        Told::own,
        true,
        std::string(1, '\0')},
       Cause::echo,
       4,
       "echo"},
      {"a loopback plug", {" ", {1}, 1001}, Cause::echo, 4, "echo"},
  };
  // The checks are EXPECT, each with the row's name, so one wrong row is reported without hiding
  // those after it.
  for (const Case& c : cases) {
    const Examined examined = examined_of(c.facts);
    EXPECT_EQ(examined.cause, c.cause) << c.what;
    // The status is worked out from the cause alone, so two exchanges with the same cause cannot
    // exit differently.
    EXPECT_EQ(status_code(exit_status(examined.cause)), c.status) << c.what;
    EXPECT_EQ(csv_keyword(examined.cause), c.keyword) << c.what;
    // Every cause but a reading has something to do about it, and a line
    // of its own for the scan and the watch.
    for (Language language : {Language::en, Language::fr}) {
      // Compares two truths, so it fails both ways: when a fault has no advice, and when a good
      // reading has some.
      EXPECT_EQ(cause_advice(examined, language).empty(), c.cause == Cause::ok)
          << c.what;
      EXPECT_FALSE(reading_words(examined, language).empty()) << c.what;
      EXPECT_FALSE(cause_reasons(examined, language).empty()) << c.what;
    }
  }
  // A port that does not open has no exchange, so no facts can lead to this cause; its status and
  // keyword are checked apart from the table.
  EXPECT_EQ(status_code(exit_status(Cause::open_failed)), 1);
  EXPECT_EQ(csv_keyword(Cause::open_failed), "open_failed");
}

// Checks the wording where a vague or wrong sentence would cost most, often by its first reason or
// by one phrase. The last test of the file compares whole texts.
TEST(Cause, TheWordsOfTheFaultsThatSendTechniciansTheWrongWay) {
  // By position: no bytes in time, the receive ended at 1001, no bytes after a reply, then 5 late
  // bytes at 1502.
  const Examined late = examined_of({"", {}, 1001, 0, 5, 1502});
  EXPECT_EQ(cause_reasons(late, Language::en).front(),
            "the meter answers after 1502 ms, later than the driver's 1000 ms: "
            "every reading will be 777 or another reading's reply");
  EXPECT_EQ(
      cause_reasons(late, Language::fr).front(),
      "le multim\u00E8tre r\u00E9pond apr\u00E8s 1502 ms, plus tard que "
      "les 1000 ms du pilote : chaque lecture sera 777 ou la r\u00E9ponse "
      "d'une autre lecture");

  // The extra bytes are recorded 12 ms after the reply's last byte, and that is the 12 ms in the
  // words below. The last value, false, says that they had not stopped.
  const Examined flood = examined_of(
      {kGood, {1, 1, 1, 1, 1}, 1, 175, 0, 0, false, Told::own, false});
  EXPECT_EQ(cause_reasons(flood, Language::en).front(),
            "the meter sends continuously (175 bytes in 12 ms without a "
            "request): readings may be taken out of frame");

  // A silent meter's line that held one stray reply: the reply heard first
  // is said to answer nothing of the exchange.
  const Examined stray =
      examined_of({"", {}, 1001, 0, 0, 0, false, Told::stray_only});
  // The two reasons below belong to this cause only, so with another cause the comparison would
  // say nothing useful and the test stops here.
  ASSERT_EQ(stray.cause, Cause::no_reply);
  // Compares the whole list, so the order counts as well: first the silence, then what became of
  // the stray reply.
  EXPECT_EQ(cause_reasons(stray, Language::en),
            (std::vector<std::string>{
                "no reply: the meter is switched off, its serial output is "
                "off, it is not on this port, or it answers later than 4000 "
                "ms",
                "the whole reply that the first request heard, at 90 ms, "
                "answers none of this exchange's requests: asked again on a "
                "quiet line, the request got no reply"}));
  // The same silence without a stray reply gives the first reason alone, which shows that the
  // second one comes from the stray reply.
  EXPECT_EQ(cause_reasons(examined_of({"", {}, 1001}), Language::en).size(),
            1u);

  // Four bytes in time and the fifth at 1200 ms: a whole reply, but one that the driver cuts at
  // its deadline.
  const Examined slow =
      examined_of({kGood.substr(0, 4), {0, 300, 600, 900}, 1001, 0, 1, 1200});
  const std::vector<std::string> reasons = cause_reasons(slow, Language::en);
  // This has to be an ASSERT: the lines below index the list, and would read past its end if there
  // were fewer reasons.
  ASSERT_EQ(reasons.size(), 2u);
  EXPECT_EQ(reasons[0],
            "the meter answers too slowly: its last byte came at 1200 ms, and "
            "the driver takes only what comes within 1000 ms");
  // A slow meter is worse than a silent one, because the driver decodes a reply of 3 or 4 bytes as
  // it stands. Both the reasons and the one-line form must carry this warning.
  EXPECT_NE(reasons[1].find("wrong readings, not only 777"), std::string::npos);
  EXPECT_NE(reading_words(slow, Language::fr).find("lectures fausses"),
            std::string::npos);

  // The line ended mid-reply: its own words, in both languages.
  const Examined ended = examined_of({kGood.substr(0, 2), {1, 1}, 5});
  // Two bytes and an end at 5 ms: both numbers must be in the line, so that a dead line is not
  // taken for a slow or silent meter.
  EXPECT_EQ(reading_words(ended, Language::en),
            "the line ended after 5 ms: 2 of 5 bytes; the adapter was "
            "unplugged or the port failed");
  EXPECT_EQ(cause_advice(ended, Language::fr),
            "rebranchez l'adaptateur, puis tes2730-probe --scan le retrouve.");

  const Examined others =
      examined_of({"", {}, 1001, 0, 3, 1752, false, Told::others_only});
  // The time quoted is that of the 3 late bytes, 1752 ms, and not the 90 ms of the first request's
  // reply, which is already known to answer another request.
  EXPECT_EQ(
      cause_reasons(others, Language::en).front(),
      "a reply came, but the probe cannot tell which request it "
      "answers: it came at 1752 ms, and the meter's rules (one request at "
      "a time, in order) do not show it to be this request's own among "
      "all the line carried; a meter later than the driver's 1000 ms "
      "sends each reply into the next reading");

  // The line ended while the late reply was listened for: not silence.
  Facts cut_late = {"", {}, 1001};
  // Set by name because it is the last member; by position, every default before it would have to
  // be written out.
  cut_late.hang_up_ms = 1532;
  const Examined ended_late = examined_of(cut_late);
  // The receive ran to 1001 ms with nothing, just as for a silent meter. Only the hang-up recorded
  // at 1532, during the late listening, makes this the line's end.
  EXPECT_EQ(ended_late.cause, Cause::line_ended);
  EXPECT_EQ(cause_reasons(ended_late, Language::en).front(),
            "the line ended 1532 ms after the request, past the deadline: the "
            "adapter was unplugged or the port failed");
  // French takes the singular after 0, hence octet without an s, where English has bytes.
  EXPECT_EQ(reading_words(ended_late, Language::fr),
            "la ligne s'est interrompue 1532 ms apr\u00E8s la requ\u00EAte : 0 "
            "octet sur 5 ; l'adaptateur a \u00E9t\u00E9 d\u00E9branch\u00E9 ou "
            "le port est tomb\u00E9 en panne");

  // Where the system hides some processes, a silent port may be another
  // program's doing.
  Examined hidden = examined_of({"", {}, 1001});
  // First without any hidden process: the clause must be absent. The leading comma is part of what
  // is searched for, as the clause is added to the end of a longer sentence.
  EXPECT_EQ(cause_reasons(hidden, Language::en)
                .front()
                .find(", or another program is reading this port"),
            std::string::npos);
  // Changed after the cause was found, so the cause stays the same and only the wording can react.
  hidden.readers.all_seen = false;
  EXPECT_NE(cause_reasons(hidden, Language::en)
                .front()
                .find(", or another program is reading this port"),
            std::string::npos);

  const Examined reader = examined_of({"", {}, 1001, 0, 0, 0, true});
  // The name and number come from the process that examined_of puts in the list. The advice below
  // must name the same one, since it is the program to close.
  EXPECT_EQ(reading_words(reader, Language::en),
            "another program reads this port: cat (process 4242)");
  EXPECT_EQ(cause_advice(reader, Language::fr),
            "fermez cat (processus 4242), puis r\u00E9essayez.");

  // The scan keeps to the deadline: it cannot tell a late meter from a
  // silent one, and says so.
  const Examined silent = examined_of({"", {}, 1001}, false);
  // With `waited` false the record stops at the deadline. Silence up to 1000 ms may still be a
  // late meter, and the question mark keeps that open.
  EXPECT_NE(reading_words(silent, Language::en).find("silent (late?)"),
            std::string::npos);
  // The same facts with the late listening recorded up to 4000 ms: the doubt is gone, and the line
  // says how far past the deadline the probe waited, 4000 less 1000.
  EXPECT_EQ(reading_words(examined_of({"", {}, 1001}), Language::en),
            "silent (no reply, even 3000 ms past the deadline)");
}

// The last tenth of the 1000 ms begins at 900, and the limit itself is inside it: a last byte at
// 899 ms gets no remark, while one at 900 or 1000 does.
TEST(Cause, AGoodReplyInTheDeadlinesLastTenthIsSaidToBeCloseToIt) {
  const struct {
    std::vector<uint32_t> arrival_ms;
    bool close;
  } cases[] = {
      {{1, 2, 3, 4, 5}, false},
      {{894, 895, 896, 897, 899}, false},
      {{895, 896, 897, 898, 900}, true},
      {{995, 996, 997, 998, 1000}, true},
  };
  for (const auto& c : cases) {
    // The receive of a whole reply ends with its last byte, so the last arrival serves as the
    // total time too.
    const Examined examined =
        examined_of({kGood, c.arrival_ms, c.arrival_ms.back()});
    // The remark is made only about a good reading; with another cause the search below could
    // match a time quoted for some other reason.
    ASSERT_EQ(examined.cause, Cause::ok) << c.arrival_ms.back();
    for (const Language language : {Language::en, Language::fr}) {
      const std::string words = reading_words(examined, language);
      // Looks for the last byte's time, such as 900 ms, in the line. It must be there exactly when
      // the remark is due, since the usual line for a reading quotes no time.
      EXPECT_EQ(words.find(std::to_string(c.arrival_ms.back()) + " ms") !=
                    std::string::npos,
                c.close)
          << words;
    }
  }
  const Examined close = examined_of({kGood, {940, 941, 942, 943, 944}, 944});
  // One full sentence, to fix what the remark says: the loop above only shows that the time is
  // quoted.
  EXPECT_EQ(reading_words(close, Language::en),
            "the meter answers: 1.234 V, DC voltage, 2 V range; its last byte "
            "came 944 ms after the request, close to the driver's 1000 ms: a "
            "busy PC will miss some readings");
}

// The driver answers 777 when it has no value, so a meter that really shows 777 needs a word to
// set it apart. That word must appear for a true 777 and for nothing else.
TEST(Cause, A777FromAGoodReplyIsSaidToBeTrue) {
  // 0.777 V on the 2 V range: ea 0 gives 777 mV.
  const Examined examined = examined_of(
      {meter::encode_reply(0x01, {false, 777, 1000}), {1, 1, 1, 1, 1}, 1});
  ASSERT_EQ(examined.cause, Cause::ok);
  // The reply's bytes are taken back out of the record by line_account, so this also covers the
  // way from the events to the driver's answers. The dot is the decimal sign asked for.
  const auto answers =
      driver_answers(meter::line_account(examined.reply).reply.bytes, '.');
  // The words below are only due if the driver's first answer really is 777, so the test stops
  // here if the encoding gave anything else.
  ASSERT_EQ(answers[0].line, "777");
  EXPECT_EQ(true_777_words(examined, answers, Language::en),
            "ea 0, ead 0 = 777 here is a true reading, not the driver's \"no "
            "value\"");
  // Not for a reply that gave no reading, nor for one without a 777.
  const Examined hold = examined_of({kHold, {1, 1, 1, 1, 1}, 1});
  // A meter on HOLD also gets 777 from the driver, but there it does mean no value. Calling it a
  // true reading would be wrong, so the words must be empty.
  EXPECT_EQ(true_777_words(hold, driver_answers(kHold, '.'), Language::en), "");
  const Examined good = examined_of({kGood, {1, 1, 1, 1, 1}, 1});
  EXPECT_EQ(true_777_words(good, driver_answers(kGood, '.'), Language::en), "");
}

// What every cause and each of its wordings says, in both languages, from
// one exchange that names it: the reasons, the advice and the one line.
TEST(Cause, EveryCauseSaysItsWordsInBothLanguages) {
  // A known range code, 01, with FF FF in the bytes that hold the display. The range passes, so
  // the reading is refused for its digits and not for its code.
  const std::string kBadDigit("\x00\x01\xFF\xFF\x00", 5);
  Facts cut_late = {"", {}, 1001};
  cut_late.hang_up_ms = 1532;
  const Examined ended_late = examined_of(cut_late);
  // Filled by hand, since a port that did not open has no record to judge and find_cause is not
  // run. Neither the cause nor the variant is set here: the case below expects open_failed and
  // usual from the defaults of Examined.
  Examined unopened;
  unopened.failure = {ucommw32::OpenFailureKind::no_device, 2};
  // The code is quoted in brackets at the end of the line for this port, after the plain words for
  // the kind of failure.
  unopened.failure_code = "ENOENT";
  unopened.port.device = "/tmp/tes2730-test/gone";
  // The three texts made for one exchange: the reasons as a list, the advice, and the single line.
  // A good reading has no advice and a port that did not open has no reasons, so those are
  // expected to be empty.
  struct Words {
    std::vector<std::string> reasons;
    std::string advice;
    std::string line;
  };
  struct Case {
    const char* what;
    Examined examined;
    Cause cause;
    // Tells apart two wordings of one cause. In this table no_reply, late, not_plausible and
    // line_ended appear with both; a silent meter, for instance, has the other variant when the
    // probe kept to the deadline.
    Variant variant;
    Words en;
    Words fr;
  };
  // The texts are compared letter by letter. Where a literal is split means nothing, but a space
  // lost at a split changes the expected text. The two languages differ in more than words: French
  // has a decimal comma, 1,234 V, and a space before a colon or semicolon. The rows with 1 and 3
  // extra bytes check singular and plural in both.
  const Case cases[] = {
      {"a reading",
       examined_of({kGood, {1, 1, 1, 1, 2}, 2}),
       Cause::ok,
       Variant::usual,
       {{"a plausible reading: 5 bytes, a known range code, digits 0 to 9"},
        "",
        "the meter answers: 1.234 V, DC voltage, 2 V range"},
       {{"une lecture plausible : 5 octets, un code de calibre connu, des "
         "chiffres de 0 \u00E0 9"},
        "",
        "le multim\u00E8tre r\u00E9pond : 1,234 V, tension continue, calibre 2 "
        "V"}},
      {"a reading and a stray byte after it",
       examined_of({kGood,
                    {1, 1, 1, 1, 2},
                    2,
                    1,
                    0,
                    0,
                    false,
                    Told::own,
                    true,
                    kGood.substr(0, 1)}),
       Cause::ok,
       Variant::usual,
       {{"a plausible reading: 5 bytes, a known range code, digits 0 to 9",
         "1 more byte came at once after the reply, without a request (00), "
         "then "
         "nothing: the driver's next reading throws it away"},
        "",
        "the meter answers: 1.234 V, DC voltage, 2 V range"},
       {{"une lecture plausible : 5 octets, un code de calibre connu, des "
         "chiffres de 0 \u00E0 9",
         "1 octet de plus est arriv\u00E9 aussit\u00F4t apr\u00E8s la "
         "r\u00E9ponse, sans requ\u00EAte (00), puis plus rien : la lecture "
         "suivante du pilote le jette"},
        "",
        "le multim\u00E8tre r\u00E9pond : 1,234 V, tension continue, calibre 2 "
        "V"}},
      {"a reading and stray bytes after it",
       examined_of({kGood,
                    {1, 1, 1, 1, 2},
                    2,
                    3,
                    0,
                    0,
                    false,
                    Told::own,
                    true,
                    kGood.substr(0, 3)}),
       Cause::ok,
       Variant::usual,
       {{"a plausible reading: 5 bytes, a known range code, digits 0 to 9",
         "3 more bytes came at once after the reply, without a request (00 01 "
         "13), "
         "then nothing: the driver's next reading throws them away"},
        "",
        "the meter answers: 1.234 V, DC voltage, 2 V range"},
       {{"une lecture plausible : 5 octets, un code de calibre connu, des "
         "chiffres de 0 \u00E0 9",
         "3 octets de plus sont arriv\u00E9s aussit\u00F4t apr\u00E8s la "
         "r\u00E9ponse, sans requ\u00EAte (00 01 13), puis plus rien : la "
         "lecture "
         "suivante du pilote les jette"},
        "",
        "le multim\u00E8tre r\u00E9pond : 1,234 V, tension continue, calibre 2 "
        "V"}},
      {"silent",
       examined_of({"", {}, 1001}),
       Cause::no_reply,
       Variant::usual,
       {{"no reply: the meter is switched off, its serial output is off, it is "
         "not on this port, or it answers later than 4000 ms"},
        "switch the meter on and its serial output too, check the cable, then "
        "tes2730-probe --scan finds the port it is on.",
        "silent (no reply, even 3000 ms past the deadline)"},
       {{"pas de r\u00E9ponse : le multim\u00E8tre est \u00E9teint, sa sortie "
         "s\u00E9rie est coup\u00E9e, il n'est pas sur ce port, ou il "
         "r\u00E9pond plus tard que 4000 ms"},
        "allumez le multim\u00E8tre et sa sortie s\u00E9rie, v\u00E9rifiez le "
        "c\u00E2ble, puis tes2730-probe --scan trouve le port o\u00F9 il est.",
        "muet (pas de r\u00E9ponse, m\u00EAme 3000 ms apr\u00E8s le "
        "d\u00E9lai)"}},
      {"silent, one stray reply first",
       examined_of({"", {}, 1001, 0, 0, 0, false, Told::stray_only}),
       Cause::no_reply,
       Variant::usual,
       {{"no reply: the meter is switched off, its serial output is off, it is "
         "not on this port, or it answers later than 4000 ms",
         "the whole reply that the first request heard, at 90 ms, answers none "
         "of this exchange's requests: asked again on a quiet line, the "
         "request got no reply"},
        "switch the meter on and its serial output too, check the cable, then "
        "tes2730-probe --scan finds the port it is on.",
        "silent (no reply, even 3000 ms past the deadline); a reply to the "
        "request may still come, and the next program that reads this port may "
        "take it"},
       {{"pas de r\u00E9ponse : le multim\u00E8tre est \u00E9teint, sa sortie "
         "s\u00E9rie est coup\u00E9e, il n'est pas sur ce port, ou il "
         "r\u00E9pond plus tard que 4000 ms",
         "la r\u00E9ponse enti\u00E8re qu'a re\u00E7ue la premi\u00E8re "
         "requ\u00EAte, \u00E0 90 ms, ne r\u00E9pond \u00E0 aucune "
         "requ\u00EAte de cet \u00E9change : redemand\u00E9e sur une ligne "
         "calme, la requ\u00EAte n'a pas eu de r\u00E9ponse"},
        "allumez le multim\u00E8tre et sa sortie s\u00E9rie, v\u00E9rifiez le "
        "c\u00E2ble, puis tes2730-probe --scan trouve le port o\u00F9 il est.",
        "muet (pas de r\u00E9ponse, m\u00EAme 3000 ms apr\u00E8s le "
        "d\u00E9lai) ; une r\u00E9ponse \u00E0 la requ\u00EAte peut encore "
        "arriver, et le prochain programme qui lit ce port peut la prendre"}},
      {"silent within the deadline",
       examined_of({"", {}, 1001}, false),
       Cause::no_reply,
       Variant::other,
       {{"no reply: the meter is switched off, its serial output is off, it is "
         "not on this port, or it answers later than 1000 ms"},
        "switch the meter on and its serial output too, check the cable, then "
        "tes2730-probe --scan finds the port it is on.",
        "silent (late?): no reply within the deadline; a diagnosis of this "
        "port waits longer"},
       {{"pas de r\u00E9ponse : le multim\u00E8tre est \u00E9teint, sa sortie "
         "s\u00E9rie est coup\u00E9e, il n'est pas sur ce port, ou il "
         "r\u00E9pond plus tard que 1000 ms"},
        "allumez le multim\u00E8tre et sa sortie s\u00E9rie, v\u00E9rifiez le "
        "c\u00E2ble, puis tes2730-probe --scan trouve le port o\u00F9 il est.",
        "muet (en retard ?) : pas de r\u00E9ponse dans le d\u00E9lai ; un "
        "diagnostic de ce port attend plus longtemps"}},
      {"cut short",
       examined_of({kGood.substr(0, 3), {10, 20, 30}, 1001}),
       Cause::short_reply,
       Variant::usual,
       {{"the reply was cut short: 3 of 5 bytes"},
        "check the cable and its connectors, then try again.",
        "reply cut short: 3 of 5 bytes (00 01 13)"},
       {{"la r\u00E9ponse est tronqu\u00E9e : 3 octets sur 5"},
        "v\u00E9rifiez le c\u00E2ble et ses connecteurs, puis r\u00E9essayez.",
        "r\u00E9ponse tronqu\u00E9e : 3 octets sur 5 (00 01 13)"}},
      {"late",
       examined_of({"", {}, 1001, 0, 5, 1502}),
       Cause::late,
       Variant::usual,
       {{"the meter answers after 1502 ms, later than the driver's 1000 ms: "
         "every reading will be 777 or another reading's reply"},
        "connect the meter directly, without a converter, network or radio "
        "link that delays its bytes, and trust none of its readings until the "
        "probe finds a plausible one.",
        "late: the meter answers after 1502 ms, later than the driver's 1000 "
        "ms"},
       {{"le multim\u00E8tre r\u00E9pond apr\u00E8s 1502 ms, plus tard que les "
         "1000 ms du pilote : chaque lecture sera 777 ou la r\u00E9ponse d'une "
         "autre lecture"},
        "branchez le multim\u00E8tre directement, sans convertisseur ni "
        "liaison r\u00E9seau ou radio qui retarde ses octets, et ne vous fiez "
        "\u00E0 aucune de ses lectures tant que la sonde n'en trouve pas une "
        "plausible.",
        "en retard : le multim\u00E8tre r\u00E9pond apr\u00E8s 1502 ms, plus "
        "tard que les 1000 ms du pilote"}},
      {"later than the listening",
       examined_of({"", {}, 1001, 0, 0, 0, false, Told::nothing_again}),
       Cause::late,
       Variant::other,
       {{"the meter answers later than 4000 ms: no reply to the request came "
         "within that time, while replies to earlier requests did"},
        "connect the meter directly, without a converter, network or radio "
        "link that delays its bytes, and trust none of its readings until the "
        "probe finds a plausible one.",
        "late: no reply within 4000 ms, while replies to earlier requests "
        "came; a reply to the request may still come, and the next program "
        "that reads this port may take it"},
       {{"le multim\u00E8tre r\u00E9pond plus tard que 4000 ms : aucune "
         "r\u00E9ponse \u00E0 la requ\u00EAte n'est arriv\u00E9e dans ce "
         "temps, alors que des r\u00E9ponses \u00E0 des requ\u00EAtes "
         "pr\u00E9c\u00E9dentes sont arriv\u00E9es"},
        "branchez le multim\u00E8tre directement, sans convertisseur ni "
        "liaison r\u00E9seau ou radio qui retarde ses octets, et ne vous fiez "
        "\u00E0 aucune de ses lectures tant que la sonde n'en trouve pas une "
        "plausible.",
        "en retard : pas de r\u00E9ponse dans les 4000 ms, alors que des "
        "r\u00E9ponses \u00E0 des requ\u00EAtes pr\u00E9c\u00E9dentes sont "
        "arriv\u00E9es ; une r\u00E9ponse \u00E0 la requ\u00EAte peut encore "
        "arriver, et le prochain programme qui lit ce port peut la prendre"}},
      {"a digit above 9",
       examined_of({kBadDigit, {1, 1, 1, 1, 1}, 1}),
       Cause::not_plausible,
       Variant::usual,
       {{"not a plausible reading from this meter:",
         "a digit of the display is above 9"},
        "the reply is garbled: check the cable, and that this port is the "
        "meter's (tes2730-probe --scan finds it).",
        "answers, but not like this meter: 00 01 FF FF 00"},
       {{"pas une lecture plausible de ce multim\u00E8tre :",
         "un chiffre de l'affichage d\u00E9passe 9"},
        "la r\u00E9ponse est brouill\u00E9e : v\u00E9rifiez le c\u00E2ble, et "
        "que ce port est celui du multim\u00E8tre (tes2730-probe --scan le "
        "trouve).",
        "r\u00E9pond, mais pas comme ce multim\u00E8tre : 00 01 FF FF 00"}},
      {"a code of no range",
       examined_of({kCode7, {1, 1, 1, 1, 1}, 1}),
       Cause::not_plausible,
       Variant::other,
       {{"not a plausible reading from this meter:",
         "range code 7 is not one of this meter's"},
        "set the meter to one of its ranges, and check that this port is the "
        "meter's: tes2730-probe --scan finds it.",
        "answers, but not like this meter: 00 07 13 CB 00"},
       {{"pas une lecture plausible de ce multim\u00E8tre :",
         "le code de calibre 7 n'est pas un de ceux de ce multim\u00E8tre"},
        "mettez le multim\u00E8tre sur un de ses calibres, et v\u00E9rifiez "
        "que ce port est le sien : tes2730-probe --scan le trouve.",
        "r\u00E9pond, mais pas comme ce multim\u00E8tre : 00 07 13 CB 00"}},
      {"HOLD",
       examined_of({kHold, {1, 1, 1, 1, 1}, 1}),
       Cause::hold,
       Variant::usual,
       {{"the meter is on HOLD (display frozen): the driver answers 777 on "
         "every channel"},
        "release HOLD on the meter, then try again.",
        "the meter is on HOLD (display frozen): the driver answers 777 on "
        "every channel; release HOLD on the meter, then try again."},
       {{"le multim\u00E8tre est en mode HOLD (affichage fig\u00E9) : le "
         "pilote r\u00E9pond 777 sur chaque canal"},
        "d\u00E9sactivez HOLD sur le multim\u00E8tre, puis r\u00E9essayez.",
        "le multim\u00E8tre est en mode HOLD (affichage fig\u00E9) : le pilote "
        "r\u00E9pond 777 sur chaque canal ; d\u00E9sactivez HOLD sur le "
        "multim\u00E8tre, puis r\u00E9essayez."}},
      {"a flood",
       examined_of(
           {kGood, {1, 1, 1, 1, 1}, 1, 175, 0, 0, false, Told::own, false}),
       Cause::flood,
       Variant::usual,
       {{"the meter sends continuously (175 bytes in 12 ms without a request): "
         "readings may be taken out of frame"},
        "switch off the meter's continuous sending (see its manual), or check "
        "that the device on this port is the meter and not another one.",
        "sends continuously (175 bytes in 12 ms without a request)"},
       {{"le multim\u00E8tre \u00E9met sans arr\u00EAt (175 octets en 12 ms "
         "sans requ\u00EAte) : les lectures peuvent \u00EAtre prises hors "
         "trame"},
        "coupez l'envoi continu du multim\u00E8tre (voir sa notice), ou "
        "v\u00E9rifiez que l'appareil sur ce port est bien le multim\u00E8tre "
        "et pas un autre.",
        "\u00E9met sans arr\u00EAt (175 octets en 12 ms sans requ\u00EAte)"}},
      {"no such device",
       unopened,
       Cause::open_failed,
       Variant::usual,
       {{},
        "check the port name and the cable; tes2730-probe --scan lists the "
        "serial ports and finds the meter.",
        "cannot open: no such device (ENOENT)"},
       {{},
        "v\u00E9rifiez le nom du port et le c\u00E2ble ; tes2730-probe --scan "
        "liste les ports s\u00E9rie et trouve le multim\u00E8tre.",
        "ouverture impossible : aucun p\u00E9riph\u00E9rique de ce nom "
        "(ENOENT)"}},
      {"too slow",
       examined_of({kGood.substr(0, 4), {0, 300, 600, 900}, 1001, 0, 1, 1200}),
       Cause::slow,
       Variant::usual,
       {{"the meter answers too slowly: its last byte came at 1200 ms, and the "
         "driver takes only what comes within 1000 ms",
         "such a meter gives wrong readings, not only 777: the driver decodes "
         "a reply of 3 or 4 bytes as it stands"},
        "connect the meter directly, without a converter, network or radio "
        "link that delays its bytes, and trust none of its readings until the "
        "probe finds a plausible one.",
        "too slow: 4 of 5 bytes (00 01 13 CB) within 1000 ms, the last at 1200 "
        "ms; it gives wrong readings, not only 777"},
       {{"le multim\u00E8tre r\u00E9pond trop lentement : son dernier octet "
         "est arriv\u00E9 \u00E0 1200 ms, et le pilote ne prend que ce qui "
         "arrive dans les 1000 ms",
         "un tel multim\u00E8tre donne des lectures fausses, pas seulement 777 "
         ": le pilote d\u00E9code telle quelle une r\u00E9ponse de 3 ou 4 "
         "octets"},
        "branchez le multim\u00E8tre directement, sans convertisseur ni "
        "liaison r\u00E9seau ou radio qui retarde ses octets, et ne vous fiez "
        "\u00E0 aucune de ses lectures tant que la sonde n'en trouve pas une "
        "plausible.",
        "trop lent : 4 octets sur 5 (00 01 13 CB) dans les 1000 ms, le dernier "
        "\u00E0 1200 ms ; il donne des lectures fausses, pas seulement 777"}},
      {"another reader",
       examined_of({"", {}, 1001, 0, 0, 0, true}),
       Cause::other_reader,
       Variant::usual,
       {{"cat (process 4242) has the port open too and takes the meter's "
         "bytes: the likely cause"},
        "close cat (process 4242), then try again.",
        "another program reads this port: cat (process 4242)"},
       {{"cat (processus 4242) a aussi ouvert le port et prend les octets du "
         "multim\u00E8tre : la cause probable"},
        "fermez cat (processus 4242), puis r\u00E9essayez.",
        "un autre programme lit ce port : cat (processus 4242)"}},
      {"only replies to other requests",
       examined_of({"", {}, 1001, 0, 3, 1752, false, Told::others_only}),
       Cause::unmatched,
       Variant::usual,
       {{"a reply came, but the probe cannot tell which request it answers: it "
         "came at 1752 ms, and the meter's rules (one request at a time, in "
         "order) do not show it to be this request's own among all the line "
         "carried; a meter later than the driver's 1000 ms sends each reply "
         "into the next reading"},
        "run the diagnosis again when no other program has just used the port; "
        "if it says the same, connect the meter directly, without a converter, "
        "network or radio link that delays its bytes.",
        "cannot tell whose reply: it came at 1752 ms, and the meter's rules "
        "(one "
        "request at a time, in order) do not show it to be this request's own "
        "among all the line carried; a reply to the request may still come, "
        "and the next program that reads this port may take it"},
       {{"une r\u00E9ponse est arriv\u00E9e, mais la sonde ne peut pas dire "
         "\u00E0 quelle requ\u00EAte elle r\u00E9pond : elle est arriv\u00E9e "
         "\u00E0 1752 ms, et les r\u00E8gles du multim\u00E8tre (une "
         "requ\u00EAte "
         "\u00E0 la fois, dans l'ordre) ne montrent pas qu'elle est celle de "
         "cette requ\u00EAte parmi tout ce que la ligne a port\u00E9 ; un "
         "multim\u00E8tre plus lent que les 1000 ms du pilote envoie chaque "
         "r\u00E9ponse dans la lecture suivante"},
        "relancez le diagnostic quand aucun autre programme ne vient "
        "d'utiliser le port ; s'il dit la m\u00EAme chose, branchez le "
        "multim\u00E8tre directement, sans convertisseur ni liaison "
        "r\u00E9seau ou radio qui retarde ses octets.",
        "r\u00E9ponse de qui ? impossible \u00E0 dire : elle est arriv\u00E9e "
        "\u00E0 1752 ms, et les r\u00E8gles du multim\u00E8tre (une "
        "requ\u00EAte "
        "\u00E0 la fois, dans l'ordre) ne montrent pas qu'elle est celle de "
        "cette requ\u00EAte parmi tout ce que la ligne a port\u00E9 ; une "
        "r\u00E9ponse \u00E0 la requ\u00EAte peut encore arriver, et le "
        "prochain programme qui lit ce port peut la prendre"}},
      {"a line never quiet",
       examined_of({kGood,
                    {80, 80, 80, 80, 81},
                    81,
                    0,
                    0,
                    0,
                    false,
                    Told::never_quiet}),
       Cause::unmatched,
       Variant::usual,
       {{"a reply came, but the probe cannot tell which request it answers: "
         "the line never stayed quiet for 4000 ms, so the request could not be "
         "asked again on a quiet line; a meter later than the driver's 1000 ms "
         "sends each reply into the next reading"},
        "run the diagnosis again when no other program has just used the port; "
        "if it says the same, connect the meter directly, without a converter, "
        "network or radio link that delays its bytes.",
        "cannot tell whose reply: the line never stayed quiet for 4000 ms, so "
        "the request could not be asked again on a quiet line; a reply to the "
        "request may still come, and the next program that reads this port may "
        "take it"},
       {{"une r\u00E9ponse est arriv\u00E9e, mais la sonde ne peut pas dire "
         "\u00E0 quelle requ\u00EAte elle r\u00E9pond : la ligne n'est jamais "
         "rest\u00E9e calme 4000 ms, la requ\u00EAte n'a donc pas pu \u00EAtre "
         "redemand\u00E9e sur une ligne calme ; un multim\u00E8tre plus lent "
         "que les 1000 ms du pilote envoie chaque r\u00E9ponse dans la lecture "
         "suivante"},
        "relancez le diagnostic quand aucun autre programme ne vient "
        "d'utiliser le port ; s'il dit la m\u00EAme chose, branchez le "
        "multim\u00E8tre directement, sans convertisseur ni liaison "
        "r\u00E9seau ou radio qui retarde ses octets.",
        "r\u00E9ponse de qui ? impossible \u00E0 dire : la ligne n'est jamais "
        "rest\u00E9e calme 4000 ms, la requ\u00EAte n'a donc pas pu \u00EAtre "
        "redemand\u00E9e sur une ligne calme ; une r\u00E9ponse \u00E0 la "
        "requ\u00EAte peut encore arriver, et le prochain programme qui lit ce "
        "port peut la prendre"}},
      {"a loopback plug",
       examined_of({" ", {1}, 1001}),
       Cause::echo,
       Variant::usual,
       {{"the line sends the request back: the reply begins with the request "
         "byte 20 (a loopback plug, or a half-duplex adapter that hears "
         "itself); the driver takes that byte as the reply's first"},
        "remove the loopback plug, or use an adapter that does not send back "
        "what it sends (a full-duplex one).",
        "the line sends the request back: 20"},
       {{"la ligne renvoie la requ\u00EAte : la r\u00E9ponse commence par "
         "l'octet de requ\u00EAte 20 (une fiche de bouclage, ou un adaptateur "
         "semi-duplex qui s'entend lui-m\u00EAme) ; le pilote prend cet octet "
         "pour le premier de la r\u00E9ponse"},
        "retirez la fiche de bouclage, ou utilisez un adaptateur qui ne "
        "renvoie pas ce qu'il envoie (un adaptateur duplex int\u00E9gral).",
        "la ligne renvoie la requ\u00EAte : 20"}},
      {"the line ended mid-reply",
       examined_of({kGood.substr(0, 2), {1, 1}, 5}),
       Cause::line_ended,
       Variant::usual,
       {{"the line ended after 5 ms, before the deadline: the adapter was "
         "unplugged or the port failed"},
        "plug the adapter in again, then tes2730-probe --scan finds it.",
        "the line ended after 5 ms: 2 of 5 bytes; the adapter was unplugged or "
        "the port failed"},
       {{"la ligne s'est interrompue apr\u00E8s 5 ms, avant la fin du "
         "d\u00E9lai : l'adaptateur a \u00E9t\u00E9 d\u00E9branch\u00E9 ou le "
         "port est tomb\u00E9 en panne"},
        "rebranchez l'adaptateur, puis tes2730-probe --scan le retrouve.",
        "la ligne s'est interrompue apr\u00E8s 5 ms : 2 octets sur 5 ; "
        "l'adaptateur a \u00E9t\u00E9 d\u00E9branch\u00E9 ou le port est "
        "tomb\u00E9 en panne"}},
      {"the line ended past the deadline",
       ended_late,
       Cause::line_ended,
       Variant::other,
       {{"the line ended 1532 ms after the request, past the deadline: the "
         "adapter was unplugged or the port failed"},
        "plug the adapter in again, then tes2730-probe --scan finds it.",
        "the line ended 1532 ms after the request: 0 of 5 bytes; the adapter "
        "was unplugged or the port failed"},
       {{"la ligne s'est interrompue 1532 ms apr\u00E8s la requ\u00EAte, "
         "apr\u00E8s la fin du d\u00E9lai : l'adaptateur a \u00E9t\u00E9 "
         "d\u00E9branch\u00E9 ou le port est tomb\u00E9 en panne"},
        "rebranchez l'adaptateur, puis tes2730-probe --scan le retrouve.",
        "la ligne s'est interrompue 1532 ms apr\u00E8s la requ\u00EAte : 0 "
        "octet sur 5 ; l'adaptateur a \u00E9t\u00E9 d\u00E9branch\u00E9 ou le "
        "port est tomb\u00E9 en panne"}},
  };
  for (const Case& c : cases) {
    // The words follow from the cause and the variant, so when either is wrong the test ends here,
    // and the rows after it are not run, instead of printing long texts that cannot match.
    ASSERT_EQ(c.examined.cause, c.cause) << c.what;
    ASSERT_EQ(c.examined.variant, c.variant) << c.what;
    // Runs the same three checks for each language. The pair's type is written out with a
    // reference, so the expected texts are bound and not copied for each row.
    for (const auto& [language, words] :
         {std::pair<Language, const Words&>{Language::en, c.en},
          std::pair<Language, const Words&>{Language::fr, c.fr}}) {
      // Vectors are equal only with the same number of reasons in the same order, so an extra or a
      // misplaced reason fails as a wrong word does.
      EXPECT_EQ(cause_reasons(c.examined, language), words.reasons) << c.what;
      EXPECT_EQ(cause_advice(c.examined, language), words.advice) << c.what;
      EXPECT_EQ(reading_words(c.examined, language), words.line) << c.what;
    }
  }
}

}  // namespace
}  // namespace diagnosis
