#include "probe/timed_exchange.h"

#include <algorithm>
#include <chrono>

#include "meter/meter.h"
#include "ucommw32/ucommw32.h"

namespace probe {

TimedReply timed_exchange() {
  constexpr uint16_t kDeadlineMs = ucommw32::kDefaultTimeoutMs;
  using Clock = std::chrono::steady_clock;
  TimedReply reply;
  const auto since = [start = Clock::now()] {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() -
                                                              start)
            .count());
  };
  ucommw32::port_send(meter::kRequest);
  // One byte per receive, each allowed what is left of the deadline, so
  // that every byte gets its own time. A Windows port keeps the limit it
  // was opened with, so there a receive can bring a byte past the
  // deadline: the driver's reading would not have it.
  while (reply.bytes.size() < meter::kReplyBytes) {
    const uint32_t elapsed = since();
    if (elapsed > kDeadlineMs) break;
    ucommw32::set_port_timeout_ms(static_cast<uint16_t>(kDeadlineMs - elapsed));
    std::string byte;
    ucommw32::port_receive(1, byte);
    if (byte.empty()) break;  // the deadline passed, or the line hung up
    if (since() > kDeadlineMs) {
      reply.late_ms = since();
      break;
    }
    reply.bytes += byte;
    reply.arrival_ms.push_back(since());
  }
  reply.total_ms = since();
  ucommw32::set_port_timeout_ms(kDeadlineMs);
  if (reply.bytes.size() == meter::kReplyBytes) {
    reply.waiting_after = ucommw32::port_waiting();
  }
  return reply;
}

ShortReply short_reply(const TimedReply& reply) {
  // The link waits 1000 ms; a receive that gave up long before had no
  // deadline to wait for.
  constexpr uint32_t kDeadlineMs = ucommw32::kDefaultTimeoutMs;
  constexpr uint32_t kEndedEarlyMs = 900;
  if (reply.late_ms != 0) return {ShortReply::too_slow, reply.late_ms};
  if (reply.bytes.size() >= meter::kReplyBytes) return {};
  if (reply.total_ms < kEndedEarlyMs) {
    return {ShortReply::line_ended, reply.total_ms};
  }
  // Bytes still coming: at the pace so far (the longest wait, from the
  // request or between two bytes) the next one was due past the deadline.
  // A reply cut short stops at once after a quick start.
  uint32_t previous = 0;
  uint32_t longest_wait = 0;
  for (const uint32_t arrival : reply.arrival_ms) {
    longest_wait = std::max(longest_wait, arrival - previous);
    previous = arrival;
  }
  if (!reply.arrival_ms.empty() && previous + longest_wait > kDeadlineMs) {
    return {ShortReply::too_slow, previous};
  }
  return {};
}

}  // namespace probe
