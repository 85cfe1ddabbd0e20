// The account of one timed exchange: what its record of events says, as
// the words of the diagnosis, the cause and the watch tell it. Derived from
// the events alone; whose a reply is stays the judgement's
// (meter/line_judgement.h).
#ifndef METER_LINE_ACCOUNT_H_
#define METER_LINE_ACCOUNT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "meter/line_events.h"
#include "meter/protocol.h"

namespace meter {

/// A listening's receive takes this many bytes at once: enough to tell a
/// meter that keeps sending from a few stray bytes.
constexpr uint16_t kListenCount = 512;

/// A receive that gave up this long before the deadline had none to wait:
/// the line ended.
constexpr uint32_t kEndedEarlyMs = 900;

/// Whether a receive of up to `count` bytes within `timeout_ms`, which took
/// `taken` of them in `ms`, gave up well before its time: the line ended.
bool receive_ended_early(size_t taken, size_t count, uint32_t ms,
                         uint32_t timeout_ms);

/// One request of the exchange and what it heard.
struct Asked {
  Asking asking = Asking::reading;
  int64_t at = 0;  // when it went out, on the link's clock
  // What its receive took, as the driver's reading takes it: 0 to 5 bytes,
  // each one's time and the receive's end, from the request.
  std::string bytes;
  std::vector<uint32_t> arrival_ms;
  uint32_t total_ms = 0;
  bool ended_in_receive = false;  // the line ended in that receive
  // Past the deadline, when the exchange waited there: what came then.
  bool listened_late = false;
  std::string late_bytes;  // as they came
  uint32_t late_ms = 0;    // the first of them, from the request
  uint32_t last_late_ms = 0;
  // After a whole reply taken, the bytes that came on without a request.
  uint32_t after_bytes = 0;
  uint32_t after_ms = 0;      // over how long, from the reply's last byte
  bool after_stopped = true;  // they stopped before the listening ended
  std::string after_head;     // the first of them, up to a reply's worth
  // What came after its whole reply (or after it, when none came whole)
  // before the exchange's next request: how many bytes, and over how long.
  uint32_t then_bytes = 0;
  uint32_t then_ms = 0;
};

struct LineAccount {
  // Before the first request: the bytes that came then, kept out of the
  // reply, and how long the exchange listened.
  uint32_t before_bytes = 0;
  uint32_t before_ms = 0;
  // The request the words tell of: the reading's, or the request again at
  // once when the line ended in its receive. A reading is stamped with its
  // time, not with the open's (a quiet line may have been waited for).
  Asked reply;
  // The line ended after that receive, that long after the request.
  bool late_ended = false;
  uint32_t ended_ms = 0;
  // The request again at once after the reading's first request, when it
  // was sent.
  bool second_sent = false;
  Asked second;
  // The line ended in a request again at once: `reply` is then what it
  // heard, and `first` what the first request heard.
  bool second_ended = false;
  // The request asked again on a quiet line, when it was: `reply` is then
  // its own, and `first` what the first request heard.
  bool asked_again = false;
  bool line_quiet = false;   // the line went quiet before kQuietCapMs
  bool quiet_ended = false;  // the line ended while waiting for it
  Asked first;
  // A request to stop cut the exchange short: what it heard tells nothing.
  bool stopped = false;
};

/// The account of the events of one exchange, from `from` on (those before
/// are earlier readings', handed on).
LineAccount line_account(const std::vector<LineEvent>& events, size_t from);

/// The receive gave up well before the deadline: the line hung up or the
/// port failed (an adapter unplugged).
bool line_ended(const LineAccount& account);

/// The reply was still coming at the deadline: a byte came past it, or the
/// pace so far (the longest wait, from the request or between two bytes)
/// brought the next one past it. A reply cut short stops at once after a
/// quick start.
bool still_coming(const LineAccount& account);

/// The last tenth of the driver's deadline: a whole reply in time whose
/// last byte comes then reaches this PC's driver, but a busy PC, or one
/// whose adapter holds bytes longer, misses some of them.
constexpr uint32_t kNearDeadlineMs = kDeadlineMs - kDeadlineMs / 10;

/// The reply taken came whole within the deadline, its last byte in the
/// deadline's last tenth.
bool near_deadline(const Asked& asked);

/// A reply whose first byte came this close to the driver's deadline, and
/// whose rest came past the receive's end, came whole at the deadline: five
/// bytes take 5 ms at 9600 baud, and an adapter's latency timer holds them
/// up to 16 ms more. A slow meter's bytes begin well before the deadline.
constexpr uint32_t kAstrideMs = 50;

/// The reply came whole astride the deadline, as a late reply does: it
/// began within kAstrideMs of the deadline (counted from the request, so
/// that a receive a busy machine ended late does not move it) and its rest
/// came past the receive's end.
bool astride_deadline(const Asked& asked);

/// When the whole reply began, from its request, as `ms`: in time, astride
/// the deadline or late; false when no whole reply came.
bool whole_reply_ms(const Asked& asked, uint32_t& ms);

/// Bytes kept coming after the whole reply, to the end of the listening.
bool floods(const Asked& asked);

}  // namespace meter

#endif  // METER_LINE_ACCOUNT_H_
