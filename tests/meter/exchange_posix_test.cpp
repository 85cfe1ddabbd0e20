// The exchange's core over a real pseudo-terminal (Linux build only): the
// open sequence, and the one request and reply that the driver's reading
// and the probe's timed exchange share.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <thread>

#include "meter/exchange.h"
#include "tests/common/pty_meter.h"
#include "ucommw32/ucommw32.h"

namespace meter {
namespace {

class Exchange : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(meter_.ok()); }
  void TearDown() override {
    close_port();
    ucommw32::set_port_timeout_ms(ucommw32::kDefaultTimeoutMs);
  }
  void meter_sends(const std::string& bytes) {
    ASSERT_TRUE(meter_.sends(bytes));
  }
  std::string meter_receives() { return meter_.receives(); }
  testing_support::PtyMeter meter_;
};

TEST_F(Exchange, OpensTheNamedPortAfreshInTheDriversLineMode) {
  // Whatever mode the link held before.
  ucommw32::set_port_mode("baud=1200 parity=e data=7 stop=2");
  open_port(meter_.path());
  // A second open sequence closes the first: a plain second open would be
  // refused, as the port is held exclusively.
  open_port(meter_.path());
  ucommw32::port_send(" ");
  EXPECT_EQ(meter_receives(), " ");
  termios line;  // the terminal's settings, as its master sees them
  ASSERT_EQ(tcgetattr(meter_.master(), &line), 0);
  EXPECT_EQ(cfgetospeed(&line), B9600);
  EXPECT_EQ(line.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(line.c_cflag & (PARENB | CSTOPB), 0u);
}

// The reply as the driver takes it, with the times noted or without: the
// same bytes, the rest left queued, and the driver's deadline whatever time
// limit the probe's listening left on the link.
TEST_F(Exchange, TakesTheSameReplyWithTimesOrWithout) {
  const std::string whole("\x00\x01\x13\xCB\x00", 5);
  struct Case {
    std::string sent;
    std::string reply;
    uint16_t left;
    bool at_deadline;
  };
  const Case cases[] = {
      {whole + "\xAA\xBB", whole, 2, false},
      {whole.substr(0, 3), whole.substr(0, 3), 0, true},
  };
  for (const Case& c : cases) {
    for (const bool timed : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.sent.size() << " bytes sent, "
                                      << (timed ? "timed" : "untimed"));
      open_port(meter_.path());
      ucommw32::set_port_timeout_ms(50);
      meter_sends(c.sent);  // queued before the request, taken after it
      ReplyTimes times;
      std::string reply = "stale";
      const auto start = std::chrono::steady_clock::now();
      request_reply(reply, timed ? &times : nullptr);
      const auto took = std::chrono::steady_clock::now() - start;
      EXPECT_EQ(meter_receives(), " ");
      EXPECT_EQ(reply, c.reply);
      EXPECT_EQ(ucommw32::port_waiting(), c.left);
      if (c.at_deadline) {
        EXPECT_GT(took, std::chrono::milliseconds(1000));
      }
      if (timed) {
        ASSERT_EQ(times.arrival_at.size(), reply.size());
        EXPECT_LE(times.request_at, times.arrival_at.front());
        EXPECT_LE(times.arrival_at.back(), times.until);
        if (c.at_deadline) {
          EXPECT_GT(times.until - times.request_at, 1000);
        }
      } else {
        EXPECT_TRUE(times.arrival_at.empty());
      }
      close_port();
    }
  }
}

// A send that the line holds up, its output queue full until the meter
// reads, is no part of the meter's delay: the request's time is when the
// send has returned, not before it.
TEST_F(Exchange, TheRequestsTimeIsWhenItHadGoneOut) {
  const std::string whole("\x00\x01\x13\xCB\x00", 5);
  open_port(meter_.path());
  // The queue filled: the link gives up on the rest once it stays full.
  ucommw32::port_send(std::string(1 << 20, 'x'));
  int64_t drained_at = 0;
  std::thread meter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    drained_at = ucommw32::port_clock_ms();
    meter_receives();
    meter_sends(whole);
  });
  ReplyTimes times;
  std::string reply;
  request_reply(reply, &times);
  meter.join();
  EXPECT_EQ(reply, whole);
  EXPECT_GE(times.request_at, drained_at);
  close_port();
}

}  // namespace
}  // namespace meter
