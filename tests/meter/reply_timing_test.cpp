// The timed exchange's figures from one clock, bytes after a reply, and a
// line that sends the request back.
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
