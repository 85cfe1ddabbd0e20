// Whose reply is it, and when did it come: the pure rules of the timed
// exchange (meter/timed_exchange.h), on times of the link's one clock.
//
// A meter later than a program's deadline sends that program's reply into
// the next program's exchange, at any moment. The rules that tell such a
// reply from one that answers this request rest on two facts: every program
// that asks the meter waits at least the driver's 1000 ms for its reply
// before it lets the port go (the driver, the scan, a watch's previous
// request), and a meter answers each request once, in order, after about
// the same delay.
#ifndef METER_REPLY_TIMING_H_
#define METER_REPLY_TIMING_H_

#include <cstdint>
#include <string_view>
#include <vector>

namespace meter {

/// The driver's deadline: a reply must be in within it.
constexpr uint32_t kDeadlineMs = 1000;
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
/// Two measures of one meter's delay agree within this.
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

/// Whether a second request's whole reply, asked for at once after the
/// first one's, shows the first to be its request's own: both came less
/// than a deadline apart. A reply to an earlier program's request leaves
/// this request's own one, and any other program's, a deadline or more
/// after it.
bool second_confirms(int64_t first_reply_at, int64_t second_reply_at);

/// What one request of an exchange heard: over how long it listened, and
/// when its whole reply began, if one came.
struct Heard {
  uint32_t listened_ms = 0;
  bool replied = false;
  uint32_t reply_ms = 0;
};

/// Whether a delay measured on a quiet line agrees with what the earlier
/// requests of the exchange heard: each that listened past that delay got
/// a reply at that delay. A reply that came only to the measuring request,
/// when an earlier one listened as long and heard none, answers something
/// else.
bool agrees(const std::vector<Heard>& earlier, uint32_t measured_ms);

/// Whether a meter whose delay is `measured_ms` answered the earlier
/// requests of the exchange, sent at `asked_at`, once each and in order:
/// each has a whole reply of its own among `frames` (when the whole replies
/// heard began), after the one before's and no sooner than that delay, less
/// kAgreeMs, after its request. A busy meter may answer later, never
/// sooner; a reply that only the request asked again got, while an earlier
/// request's is nowhere, answers that earlier one.
bool answered_in_order(const std::vector<int64_t>& asked_at,
                       std::vector<int64_t> frames, uint32_t measured_ms);

/// Whether the line echoes the request (a loopback plug, a half-duplex
/// adapter): the reply begins with the request byte, and nothing follows it
/// or the meter's frame does (its range code and digits one byte on).
bool echoes_request(std::string_view reply, std::string_view after);

}  // namespace meter

#endif  // METER_REPLY_TIMING_H_
