// What a watch's reading of a prompt meter costs on the line: how many
// requests it sends and how long it holds the port, on a link whose clock
// runs only as the exchange waits, after the port was free a while.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "meter/protocol.h"
#include "meter/timed_exchange.h"

namespace meter {
namespace {

// A meter alone on the line that answers every request 5 ms after it, a
// byte a millisecond.
class PromptLink : public ExchangeLink {
 public:
  int64_t clock = 0;

  int64_t now() override { return clock; }
  Received request() override {
    const int64_t at = clock;
    for (int64_t i = 0; i < kReplyBytes; ++i) {
      due_.push_back(at + 5 + i);
    }
    Received got = receive(kReplyBytes, kDeadlineMs);
    got.from = at;
    return got;
  }
  Received receive(uint16_t count, uint32_t timeout_ms) override {
    Received got;
    got.from = clock;
    const int64_t end = clock + timeout_ms;
    while (got.bytes.size() < count && next_ < due_.size() &&
           due_[next_] <= end) {
      got.at.push_back(std::max(due_[next_], clock));
      got.bytes += '\x40';
      ++next_;
    }
    clock = got.bytes.size() == count ? std::max(clock, got.at.back()) : end;
    got.until = clock;
    return got;
  }
  bool stopped() override { return false; }

 private:
  std::vector<int64_t> due_;
  size_t next_ = 0;
};

struct Cost {
  int requests = 0;
  int64_t held_ms = 0;        // from the open to the close
  int64_t after_last_ms = 0;  // from the last byte heard to the close
};

Cost cost_of(const TimedReply& reply) {
  Cost cost;
  int64_t opened = 0, last_byte = 0;
  for (size_t i = reply.carried; i < reply.events.size(); ++i) {
    const LineEvent& event = reply.events[i];
    if (event.kind == LineEventKind::open) opened = event.at;
    if (event.kind == LineEventKind::request) ++cost.requests;
    if (event.kind == LineEventKind::byte) last_byte = event.at;
    if (event.kind == LineEventKind::close) {
      cost.held_ms = event.at - opened;
      cost.after_last_ms = event.at - last_byte;
    }
  }
  return cost;
}

TEST(ExchangeCost, AWatchsReadingAsksAgainOnlyWhenAnotherProgramCouldHave) {
  struct Case {
    const char* what;
    int64_t free_ms;  // from the last reading's close to this one's open
    int requests;
    int64_t most_held_ms;
    // From the last byte heard to the close: the reading's own reply is
    // heard out, the request again's only while the judgement needs it.
    int64_t most_after_last_ms;
  };
  // A reading listens kBeforeAgainMs before its request, then a whole
  // reply comes and the line is quiet kAfterQuietMs after it; the request
  // again waits kBeforeAgainMs from the reply.
  const int64_t one = kBeforeAgainMs + 10 + kAfterQuietMs + 5;
  const int64_t two = kBeforeAgainMs + 10 + kBeforeAgainMs + 10 + 5;
  const Case cases[] = {
      {"a watch at 0.5 s", 370, 1, one, kAfterQuietMs + 1},
      {"a watch at 1 s", 870, 1, one, kAfterQuietMs + 1},
      {"a watch at 3 s", 2870, 2, two, 1},
  };
  for (const Case& c : cases) {
    PromptLink link;
    ExchangePlan plan;
    const TimedReply first = exchange_on(link, plan);
    ASSERT_EQ(first.judged.whose, Whose::own) << c.what;
    link.clock += c.free_ms;
    plan.prelude = Prelude::listen_briefly;
    plan.line = line_after(first);
    const TimedReply reading = exchange_on(link, plan);
    EXPECT_EQ(reading.judged.whose, Whose::own) << c.what;
    const Cost cost = cost_of(reading);
    EXPECT_EQ(cost.requests, c.requests) << c.what;
    EXPECT_LE(cost.held_ms, c.most_held_ms) << c.what;
    EXPECT_LE(cost.after_last_ms, c.most_after_last_ms) << c.what;
  }
}

}  // namespace
}  // namespace meter
