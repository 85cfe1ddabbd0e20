// What the timed exchange makes of a reply's bytes and their times.
#include "meter/timed_exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/line_schedule.h"

namespace meter {
namespace {

TEST(TimedExchange, AReplyWholeAtTheDeadlineIsToldFromASlowOne) {
  struct Case {
    const char* what;
    std::vector<uint32_t> in_time;  // each byte's time within the receive
    uint32_t total_ms;              // when the receive ended
    std::string::size_type late_bytes;
    bool astride;
  };
  const Case cases[] = {
      {"one byte in time, the rest a millisecond later", {1000}, 1001, 4, true},
      {"four in time", {990, 992, 994, 996}, 1001, 1, true},
      // A busy machine that ends the receive late does not make it slow.
      {"a receive that ended late", {990}, 1090, 4, true},
      {"a receive that began late", {1040}, 1060, 4, true},
      {"the first byte just within the frame's time", {950}, 1001, 4, true},
      {"the first byte before it", {949}, 1001, 4, false},
      // A slow meter: its bytes began well before the deadline.
      {"a byte every 300 ms", {0, 300, 600, 900}, 1001, 1, false},
      {"a quick start, the rest late", {10, 20, 30}, 1001, 2, false},
      {"the rest never came", {1000}, 1001, 0, false},
      {"one byte short", {1000}, 1001, 3, false},
      {"whole in time", {996, 997, 998, 999, 1000}, 1001, 0, false},
      {"wholly late", {}, 1001, 5, false},
  };
  for (const Case& c : cases) {
    // The rest, past the receive's end, in the listening past the deadline.
    const TimedReply reply =
        LineSchedule()
            .open(0)
            .ask(1000, std::string(c.in_time.size(), '\x01'), c.in_time,
                 c.total_ms)
            .bytes(std::string(c.late_bytes, '\x01'), {c.total_ms + 1})
            .listened(Listening::late, c.total_ms, kCoveredMs)
            .reply();
    EXPECT_EQ(astride_deadline(line_account(reply).reply), c.astride) << c.what;
  }
}

}  // namespace
}  // namespace meter
