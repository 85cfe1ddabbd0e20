#include "probe/timed_exchange.h"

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

}  // namespace probe
