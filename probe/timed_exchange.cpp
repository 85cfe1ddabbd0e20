#include "probe/timed_exchange.h"

#include <algorithm>
#include <chrono>

#include "meter/meter.h"
#include "ucommw32/ucommw32.h"

namespace probe {
namespace {

constexpr uint32_t kDeadlineMs = ucommw32::kDefaultTimeoutMs;
// A receive that gave up this long before the deadline had none to wait.
constexpr uint32_t kEndedEarlyMs = 900;
// Enough to tell a meter that keeps sending from a few stray bytes.
constexpr uint16_t kAfterReplyCount = 512;

using Clock = std::chrono::steady_clock;

uint32_t ms_between(Clock::time_point from, Clock::time_point to) {
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

}  // namespace

TimedReply timed_exchange(Patience patience, Prelude prelude,
                          uint32_t after_reply_ms) {
  TimedReply reply;
  std::string more;
  std::vector<uint32_t> times;
  if (prelude == Prelude::listen_first) {
    // Taken off the line here, so that none of them is read as the reply.
    ucommw32::set_port_timeout_ms(kBeforeRequestMs);
    ucommw32::port_receive_timed(kAfterReplyCount, more, times);
    reply.listened_first = true;
    reply.before_bytes = static_cast<uint32_t>(more.size());
    more.clear();
    times.clear();
  }
  ucommw32::set_port_timeout_ms(kDeadlineMs);
  ucommw32::port_send(meter::kRequest);
  // The driver's receive itself, timed from its start as it times its
  // deadline.
  const Clock::time_point start = Clock::now();
  ucommw32::port_receive_timed(meter::kReplyBytes, reply.bytes,
                               reply.arrival_ms);
  reply.total_ms = ms_between(start, Clock::now());

  if (reply.bytes.size() == meter::kReplyBytes) {
    const Clock::time_point end = Clock::now();
    ucommw32::set_port_timeout_ms(static_cast<uint16_t>(
        std::min<uint32_t>(after_reply_ms, kAfterReplyMs)));
    ucommw32::port_receive_timed(kAfterReplyCount, more, times);
    reply.after_bytes = static_cast<uint32_t>(more.size());
    if (!times.empty()) {
      reply.after_ms =
          ms_between(start, end) - reply.arrival_ms.back() + times.back();
    }
  } else if (patience == Patience::listen_late && !line_ended(reply)) {
    // The rest of a reply, were it late; nothing of it is the driver's.
    const Clock::time_point from = Clock::now();
    ucommw32::set_port_timeout_ms(kLateListenMs);
    ucommw32::port_receive_timed(
        static_cast<uint16_t>(meter::kReplyBytes - reply.bytes.size()), more,
        times);
    reply.listened_late = true;
    reply.late_bytes = static_cast<uint32_t>(more.size());
    if (!times.empty()) {
      const uint32_t offset = ms_between(start, from);
      reply.late_ms = offset + times.front();
      reply.last_late_ms = offset + times.back();
    }
  }
  ucommw32::set_port_timeout_ms(kDeadlineMs);
  return reply;
}

bool line_ended(const TimedReply& reply) {
  return reply.bytes.size() < meter::kReplyBytes &&
         reply.total_ms < kEndedEarlyMs;
}

bool still_coming(const TimedReply& reply) {
  if (reply.bytes.size() >= meter::kReplyBytes || line_ended(reply)) {
    return false;
  }
  if (reply.bytes.empty()) return false;  // nothing came in time: late
  if (reply.late_bytes > 0) return true;
  uint32_t previous = 0;
  uint32_t longest_wait = 0;
  for (const uint32_t arrival : reply.arrival_ms) {
    longest_wait = std::max(longest_wait, arrival - previous);
    previous = arrival;
  }
  return previous + longest_wait > kDeadlineMs;
}

}  // namespace probe
