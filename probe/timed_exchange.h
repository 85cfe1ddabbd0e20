// One exchange with the meter, as meter_read makes it, that also notes
// when each reply byte arrived.
#ifndef PROBE_TIMED_EXCHANGE_H_
#define PROBE_TIMED_EXCHANGE_H_

#include <cstdint>
#include <string>
#include <vector>

namespace probe {

struct TimedReply {
  std::string bytes;                 // 0 to 5, as meter_read collects them
  std::vector<uint32_t> arrival_ms;  // per byte, after the request
  uint32_t total_ms = 0;             // from the request to the end
  uint16_t waiting_after = 0;        // bytes still queued after the reply
  uint32_t late_ms = 0;  // a byte that came past the deadline, 0 for none
};

/// Sends the request on the open port and collects the reply byte by byte
/// within the link's deadline: the bytes the driver's reading would take.
TimedReply timed_exchange();

/// What the times of an exchange say of a reply of fewer than 5 bytes:
/// the line ended well before the deadline (a port that failed or hung
/// up, an adapter unplugged), or the bytes were still coming near it (a
/// meter too slow); otherwise nothing beyond the bytes themselves.
struct ShortReply {
  enum Cause { unknown, line_ended, too_slow } cause = unknown;
  uint32_t ms = 0;  // when the line ended, or when the last byte came
};
/// A byte past the deadline, or bytes coming at a pace that would bring
/// the next one past it, make a meter too slow.
ShortReply short_reply(const TimedReply& reply);

}  // namespace probe

#endif  // PROBE_TIMED_EXCHANGE_H_
