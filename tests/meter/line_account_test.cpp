// What the account of an exchange's events tells of it: each request's
// reply, what came behind it, the line's end, as the words read them.
#include "meter/line_account.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "meter/timed_exchange.h"
#include "tests/common/line_schedule.h"

namespace meter {
namespace {

// The length is given because the first byte is a NUL, at which a plain literal would end as an
// empty string. The two frames differ only in their fourth byte, so a check can tell which of them
// was taken.
const std::string kGood("\x00\x01\x13\xCB\x00", 5);
const std::string kOther("\x00\x01\x13\xCC\x00", 5);

// The port open, then a reading's first request, whose reply (kGood at
// `ms`) came in time.
LineSchedule& first_heard(LineSchedule& line, uint32_t ms) {
  // The times inside ask, and those of the steps after it, count from that request and not from
  // the open. With ms = 330 the first byte comes at 730 on the line's clock and the receive ends
  // at 735. Returning the line lets a case chain its own steps on.
  return line.open(0)
      .listened(Listening::before, 0, 400)
      .ask(400, kGood, {ms, ms + 1, ms + 2, ms + 3, ms + 4}, ms + 5);
}

TEST(LineAccount, TellsEachRequestAndWhatCameBehindItsReply) {
  struct Case {
    const char* what;
    std::function<void(LineSchedule&)> schedule;
    std::function<void(const LineAccount&)> check;
  };
  const Case cases[] = {
      {"a frame at once behind the first reply, then the line quiet",
       [](LineSchedule& line) {
         // Three requests go out, at 400, 1000 and 5300, and get kGood, kOther and kGood. The
         // differing frame in the middle shows that first, second and reply each keep their own
         // bytes.
         first_heard(line, 330)
             .bytes(kOther, {340, 341, 342, 343, 344})
             .listened(Listening::after, 335, 535)
             .ask(1000, kOther, {1, 2, 3, 4, 5}, 6, Asking::at_once)
             .listened(Listening::after, 6, 206)
             .listened(Listening::quiet, 206, 4206)
             .ask(5300, kGood, {1, 2, 3, 4, 5}, 6, Asking::again)
             .listened(Listening::after, 6, 206)
             .close(300);
       },
       [](const LineAccount& account) {
         EXPECT_TRUE(account.asked_again);
         EXPECT_TRUE(account.line_quiet);
         EXPECT_EQ(account.first.bytes, kGood);
         EXPECT_EQ(account.first.then_bytes, 5u);
         // Counted from the first byte of the reply to the first byte behind it: 340 - 330. From
         // the reply's last byte, at 334, it would be 6.
         EXPECT_EQ(account.first.then_ms, 10u);
         // Within the listening after it, those bytes are the reply's
         // extra ones too.
         EXPECT_EQ(account.first.after_bytes, 5u);
         // Fatal, so that the fields of the second request are read only if it was sent.
         ASSERT_TRUE(account.second_sent);
         EXPECT_EQ(account.second.bytes, kOther);
         EXPECT_EQ(account.second.then_bytes, 0u);
         EXPECT_EQ(account.reply.at, 5300);
         EXPECT_EQ(account.reply.arrival_ms.front(), 1u);
       }},
      {"the line ended while waiting for it to go quiet",
       [](LineSchedule& line) {
         first_heard(line, 100)
             .listened(Listening::after, 105, 305)
             .ask(1000, "", {}, 1001, Asking::at_once)
             .listened(Listening::late, 1001, 4000)
             .bytes(kOther.substr(0, 2), {4500, 4501})
             .hang_up(4502)
             .listened(Listening::never_quiet, 4000, 4502)
             .close(4503);
       },
       [](const LineAccount& account) {
         // True although the schedule holds no Asking::again: the request at once had run its
         // course and the wait for quiet had begun. In the next case the line ends within that
         // request, and this is false.
         EXPECT_TRUE(account.asked_again);
         EXPECT_FALSE(account.line_quiet);
         EXPECT_TRUE(account.quiet_ended);
         // The bytes of the receive the line ended in are told too.
         EXPECT_EQ(account.second.then_bytes, 2u);
         EXPECT_TRUE(account.late_ended);
         // The hang-up at 4502 counts from the request at 1000, so it falls at 5502 on the clock;
         // the account measures from the first request, at 400, which gives 5102.
         EXPECT_EQ(account.ended_ms, 1000u + 4502u - 400u);
         EXPECT_TRUE(line_ended(account));
       }},
      {"the line ended in the request again at once",
       [](LineSchedule& line) {
         // No hang_up step is written: the receive that is over after 3 ms, with one byte of five,
         // shows the line's end.
         first_heard(line, 100)
             .listened(Listening::after, 105, 305)
             .ask(1000, kOther.substr(0, 1), {1}, 3, Asking::at_once)
             .close(4);
       },
       [](const LineAccount& account) {
         EXPECT_TRUE(account.second_ended);
         EXPECT_FALSE(account.asked_again);
         // The words tell of the request the line ended in, and of the
         // first one apart.
         EXPECT_EQ(account.reply.at, 1000);
         EXPECT_EQ(account.reply.bytes.size(), 1u);
         EXPECT_FALSE(account.reply.listened_late);
         EXPECT_EQ(account.first.bytes, kGood);
         EXPECT_FALSE(account.late_ended);
         EXPECT_TRUE(line_ended(account));
       }},
      {"a late reply whole past the deadline, and a frame behind it",
       [](LineSchedule& line) {
         line.open(0)
             .listened(Listening::before, 0, 400)
             .ask(400, "", {}, 1001)
             .bytes(kGood, {1500, 1501, 1502, 1503, 1504})
             .listened(Listening::late, 1001, 1504)
             .bytes(kOther, {1510, 1511, 1512, 1513, 1514})
             .listened(Listening::after, 1504, 1704)
             .close(1800);
       },
       [](const LineAccount& account) {
         // Bytes past the deadline are kept apart in late_bytes, so a late reply leaves this
         // empty; whole_reply_ms still finds it.
         EXPECT_TRUE(account.reply.bytes.empty());
         EXPECT_EQ(account.reply.late_bytes, kGood);
         EXPECT_EQ(account.reply.late_ms, 1500u);
         uint32_t ms = 0;
         ASSERT_TRUE(whole_reply_ms(account.reply, ms));
         EXPECT_EQ(ms, 1500u);
         EXPECT_EQ(account.reply.then_bytes, 5u);
         EXPECT_EQ(account.reply.then_ms, 10u);
         // Only a reply the driver took whole has bytes after it for the
         // cause.
         EXPECT_EQ(account.reply.after_bytes, 0u);
         EXPECT_FALSE(account.asked_again);
       }},
      {"bytes before the request, and a flood after the reply",
       [](LineSchedule& line) {
         line.open(0)
             .bytes(kOther, {100, 101, 102, 103, 104})
             .listened(Listening::before, 0, 470)
             .ask(470, kGood, {1, 2, 3, 4, 5}, 6)
             .bytes(std::string(40, '\x55'), {30})
             .listened(Listening::after, 6, 40)
             .close(300);
       },
       [](const LineAccount& account) {
         EXPECT_EQ(account.before_bytes, 5u);
         EXPECT_EQ(account.before_ms, 470u);
         EXPECT_EQ(account.reply.after_bytes, 40u);
         // Unlike then_ms, this counts from the reply's last byte: 30 - 5. The flood comes 10 ms
         // before the listening ends at 40, too near to count as stopped.
         EXPECT_EQ(account.reply.after_ms, 25u);
         // Still coming as the listening ended.
         EXPECT_FALSE(account.reply.after_stopped);
         EXPECT_TRUE(floods(account.reply));
       }},
      {"a request to stop",
       [](LineSchedule& line) {
         line.open(0)
             .listened(Listening::before, 0, 400)
             .ask(400, "", {}, 300)
             .stopped(301)
             .close(301);
       },
       [](const LineAccount& account) { EXPECT_TRUE(account.stopped); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh line for each case keeps events from leaking into the next. A failed ASSERT in check
    // leaves only that lambda, so the later cases still run.
    LineSchedule line;
    c.schedule(line);
    c.check(line_account(line.reply()));
  }
}

// Events handed on from a reading before are no part of this one's account.
TEST(LineAccount, EventsCarriedFromAReadingBeforeAreNotTold) {
  LineSchedule earlier;
  earlier.open(0).ask(400, "", {}, 1001).close(4000);
  LineSchedule line;
  line.open(5000)
      .listened(Listening::before, 5000, 5400)
      .ask(5400, kGood, {20, 21, 22, 23, 24}, 25)
      .close(100);
  TimedReply reply = line.reply();
  // carried is the number of events at the front that belong to the earlier reading, so it must
  // match what the insert puts there. Too small a number would let the request at 400 pass for
  // this reading's first.
  reply.carried = earlier.events().size();
  reply.events.insert(reply.events.begin(), earlier.events().begin(),
                      earlier.events().end());
  const LineAccount account = line_account(reply);
  EXPECT_EQ(account.reply.at, 5400);
  EXPECT_EQ(account.reply.bytes, kGood);
  EXPECT_EQ(account.first.at, 5400);
  EXPECT_EQ(account.before_ms, 400u);
}

}  // namespace
}  // namespace meter
