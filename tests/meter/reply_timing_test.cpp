// The timed exchange's rules: figures from one clock, bytes after a reply,
// whose a reply is, and a line that sends the request back.
#include "meter/reply_timing.h"

#include <gtest/gtest.h>

#include <string>

namespace meter {
namespace {

TEST(ReplyTiming, FiguresFromOneClockNeverWrap) {
  // A time before its origin (a clock read in another order) is 0 ms, not
  // 4294967295.
  EXPECT_EQ(ms_between(1000, 999), 0u);
  EXPECT_EQ(ms_between(1000, 1000), 0u);
  EXPECT_EQ(ms_between(1000, 1201), 201u);
  // Times past 2^32 ms of uptime still give small figures.
  const int64_t late = (int64_t{1} << 33) + 5;
  EXPECT_EQ(ms_between(late, late + 7), 7u);
  EXPECT_EQ(ms_after(late, {late, late + 1, late + 1}),
            (std::vector<uint32_t>{0, 1, 1}));
}

TEST(ReplyTiming, WhatCameAfterAReplyAndWhetherItStopped) {
  struct Case {
    const char* what;
    std::vector<int64_t> at;  // after the reply's last byte at 100
    int64_t until;
    AfterReply after;
  };
  const Case cases[] = {
      {"nothing", {}, 300, {0, 0, true}},
      // One frame at once, even in the reply's own millisecond, then quiet.
      {"one extra frame", {100, 100, 100, 101, 101}, 160, {5, 1, true}},
      {"six stray bytes", {100, 100, 100, 100, 100, 100}, 200, {6, 0, true}},
      // Still coming when the listening ended: a meter that sends on.
      {"a flood", {100, 150, 200, 250, 299}, 300, {5, 199, false}},
      {"the last within the quiet time", {100, 120, 270}, 300, {3, 170, false}},
  };
  for (const Case& c : cases) {
    const AfterReply after = after_reply(100, c.at, c.until);
    EXPECT_EQ(after.bytes, c.after.bytes) << c.what;
    EXPECT_EQ(after.ms, c.after.ms) << c.what;
    EXPECT_EQ(after.stopped, c.after.stopped) << c.what;
    // No figure says more time than the listening took.
    EXPECT_LE(after.ms, ms_between(100, c.until)) << c.what;
  }
}

TEST(ReplyTiming, ASecondReplyWithinADeadlineShowsTheFirstItsRequestsOwn) {
  // A reply left by an earlier program (which waited its deadline before
  // this one opened the port) puts every other reply a deadline or more
  // after it.
  EXPECT_TRUE(second_confirms(5000, 5060));
  EXPECT_TRUE(second_confirms(5000, 5999));
  EXPECT_FALSE(second_confirms(5000, 6000));
  EXPECT_FALSE(second_confirms(5000, 7500));
}

TEST(ReplyTiming, AMeasuredDelayMustAgreeWithWhatTheEarlierRequestsHeard) {
  struct Case {
    const char* what;
    std::vector<Heard> earlier;
    uint32_t measured_ms;
    bool agrees;
  };
  const Case cases[] = {
      {"nothing earlier", {}, 1500, true},
      {"the first heard it at that delay", {{1505, true, 1500}}, 1502, true},
      // A stale reply at 80 ms stopped the first request's listening: it
      // says nothing of a delay of 1500.
      {"the first stopped at an earlier reply",
       {{135, true, 80}, {1000, false, 0}},
       1500,
       true},
      // 4.5 s after the driver: its reply came to the first request at
      // 3072 ms; the reply to the request asked again at 500 ms answers the
      // first request, which listened past 500 ms and heard nothing there.
      {"a reply the first request would have had",
       {{3077, true, 3072}},
       500,
       false},
      {"the second request listened its deadline in vain",
       {{135, true, 80}, {1000, false, 0}},
       600,
       false},
      {"the first heard it much later", {{2600, true, 2595}}, 1100, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(agrees(c.earlier, c.measured_ms), c.agrees) << c.what;
  }
}

TEST(ReplyTiming, EachEarlierRequestMustHaveAReplyOfItsOwnFirst) {
  struct Case {
    const char* what;
    std::vector<int64_t> asked_at;
    std::vector<int64_t> frames;
    uint32_t measured_ms;
    bool in_order;
  };
  const Case cases[] = {
      {"nothing asked before", {}, {}, 1500, true},
      {"the late reply at that delay", {0}, {1500}, 1502, true},
      // 1500 ms late after the driver: its reply came at 80 ms, then the
      // replies to the two requests while the line went quiet.
      {"a stale reply, then theirs", {0, 135}, {80, 1500, 1635}, 1500, true},
      // A meter that answers one request at a time puts the second's reply
      // a delay after the first's.
      {"a busy meter's later replies",
       {0, 1005},
       {950, 3400, 5850},
       2450,
       true},
      // 5 s late, probed again: the last run's reply at 582 ms, the first
      // request's at 4583. A reply 997 ms after the request asked again
      // answers the second: none came for it that long after it.
      {"no reply for the second", {0, 634}, {582, 4583}, 997, false},
      {"replies too soon for that delay", {0, 135}, {80, 200}, 1500, false},
      {"one reply for two requests", {0, 135}, {1500}, 1500, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(answered_in_order(c.asked_at, c.frames, c.measured_ms),
              c.in_order)
        << c.what;
  }
}

TEST(ReplyTiming, ALineThatSendsTheRequestBackIsAnEcho) {
  const std::string good("\x00\x01\x13\xCB\x00", 5);
  struct Case {
    const char* what;
    std::string reply;
    std::string after;
    bool echo;
  };
  const Case cases[] = {
      {"a good reply", good, "", false},
      // A half-duplex adapter: the request, then the meter's frame.
      {"the request ahead of the frame", std::string(" ") + good.substr(0, 4),
       good.substr(4), true},
      {"the same without its last byte", std::string(" ") + good.substr(0, 4),
       "", true},
      {"a loopback plug", " ", "", true},
      {"the request byte and noise", std::string(" \xFF\xFF\xFF\xFF", 5), "",
       false},
      {"the request byte and more to come", " ", std::string(1, '\0'), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(echoes_request(c.reply, c.after), c.echo) << c.what;
  }
}

}  // namespace
}  // namespace meter
