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
  // Before the request, when the exchange listens first: the bytes that
  // came then, kept out of the reply.
  bool listened_first = false;
  uint32_t before_bytes = 0;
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

/// Whether to listen a while before the request for bytes nobody asked
/// for, or to send it at once.
enum class Prelude { request_at_once, listen_first };

/// How long the exchange listens before the request: an earlier program's
/// request may have given up at its 1000 ms deadline a moment ago, and a
/// meter a little later than that sends its reply after the open's purge.
/// 400 ms hears such a reply when it comes up to some 400 ms past that
/// deadline, and a meter that sends on its own more often than that, for
/// less than half a reading's time once per run.
constexpr uint32_t kBeforeRequestMs = 400;

/// How long the exchange listens past the deadline, and after a whole
/// reply for bytes that keep coming.
constexpr uint32_t kLateListenMs = 3000;
constexpr uint32_t kAfterReplyMs = 200;

/// Sends the request on the open port and takes the reply as the driver
/// does, timing each byte, then listens after_reply_ms for more; the port
/// stays open.
TimedReply timed_exchange(Patience patience, Prelude prelude,
                          uint32_t after_reply_ms = kAfterReplyMs);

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
