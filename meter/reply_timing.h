// The timed exchange's times and figures (meter/timed_exchange.h), on the
// link's one clock: its deadline and listening, and what came after a
// reply. Whose a reply is, the judgement says (meter/line_judgement.h).
#ifndef METER_REPLY_TIMING_H_
#define METER_REPLY_TIMING_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "meter/protocol.h"

namespace meter {

/// How long the exchange listens past the deadline for a late reply: its
/// listening covers delays up to kDeadlineMs + kLateListenMs.
constexpr uint32_t kLateListenMs = 3000;
constexpr uint32_t kCoveredMs = kDeadlineMs + kLateListenMs;
/// A line quiet this long holds no reply on its way of any delay the
/// listening covers; the wait for it gives up after kQuietCapMs.
constexpr uint32_t kQuietLineMs = kCoveredMs;
constexpr uint32_t kQuietCapMs = 3 * kQuietLineMs;
/// After a whole reply, the listening for more ends once the line has
/// been quiet this long: a frame sent after the reply comes at once.
constexpr uint32_t kAfterQuietMs = 50;
/// Two delays of one meter agree within this.
constexpr uint32_t kAgreeMs = 250;

/// Milliseconds from `from` to `to`, two times on one clock; 0 when `to` is
/// the earlier, never a wrapped figure.
uint32_t ms_between(int64_t from, int64_t to);

/// Each byte's time from `from`.
std::vector<uint32_t> ms_after(int64_t from, const std::vector<int64_t>& at);

/// What came after a whole reply, without a request: how many bytes, over
/// how long from the reply's last byte, and whether they stopped (the line
/// then quiet for kAfterQuietMs before the listening ended).
struct AfterReply {
  uint32_t bytes = 0;
  uint32_t ms = 0;
  bool stopped = true;
};
AfterReply after_reply(int64_t reply_end, const std::vector<int64_t>& at,
                       int64_t listened_until);

/// Whether the line echoes the request (a loopback plug, a half-duplex
/// adapter): the reply begins with the request byte, and nothing follows it
/// or the meter's frame does (its range code and digits one byte on).
bool echoes_request(std::string_view reply, std::string_view after);

}  // namespace meter

#endif  // METER_REPLY_TIMING_H_
