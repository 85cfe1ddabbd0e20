// The one exchange every mode of the probe makes: the link's own receive
// with each byte's arrival time, so that it takes what the driver's reading
// takes, then a while of listening past it for what the driver never sees.
#ifndef PROBE_TIMED_EXCHANGE_H_
#define PROBE_TIMED_EXCHANGE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace probe {

struct TimedReply {
  std::string bytes;                 // 0 to 5, as the driver's reading takes
  std::vector<uint32_t> arrival_ms;  // per byte, from the request
  uint32_t total_ms = 0;             // how long the driver's receive took
  // After a whole reply, the bytes that came on without a request.
  uint32_t after_bytes = 0;
  uint32_t after_ms = 0;  // over how long, from the reply's last byte
  // Past the deadline, when the exchange waits there: what came then.
  bool listened_late = false;
  uint32_t late_bytes = 0;
  uint32_t late_ms = 0;  // the first late byte, from the request
  uint32_t last_late_ms = 0;
};

/// Whether to listen past the driver's deadline for the rest of a missing
/// or short reply (a few seconds), or to keep to the deadline.
enum class Patience { deadline_only, listen_late };

/// How long the exchange listens past the deadline, and after a whole
/// reply for bytes that keep coming.
constexpr uint32_t kLateListenMs = 3000;
constexpr uint32_t kAfterReplyMs = 200;

/// Sends the request on the open port and takes the reply as the driver
/// does, timing each byte; the port stays open.
TimedReply timed_exchange(Patience patience);

/// The receive gave up well before the deadline: the line hung up or the
/// port failed (an adapter unplugged).
bool line_ended(const TimedReply& reply);

/// The reply was still coming at the deadline: a byte came past it, or the
/// pace so far (the longest wait, from the request or between two bytes)
/// brought the next one past it. A reply cut short stops at once after a
/// quick start.
bool still_coming(const TimedReply& reply);

}  // namespace probe

#endif  // PROBE_TIMED_EXCHANGE_H_
