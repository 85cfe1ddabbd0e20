// One timed exchange on the open port: the driver's reading's own request
// and receive (meter/exchange.h) with each byte's time, so that it takes
// what the driver's reading takes, and the listening around it that tells
// whose reply came.
//
// Principles of operation:
//  - everything the exchange sends and hears goes into its record, a list
//    of events (meter/line_events.h); one judgement over that list
//    (meter/line_judgement.h) says whose each frame is, and nothing else
//    here decides it;
//  - the exchange asks until the judgement settles the reading's request:
//    its request, then, when the judgement cannot yet tell, the request
//    again once the line has been quiet kAtOnceMs and more (so that a reply
//    sent at once after another is not taken for the second request's),
//    then, when it still cannot, the request asked again once the line has
//    been quiet kQuietLineMs, which is then the reading's, and once more
//    at once;
//  - a watch hands what is still in doubt on to its next reading
//    (LineMemory): a reply of its own still on its way is then known as
//    the earlier request's.
// Every time comes from the link's one clock.
#ifndef METER_TIMED_EXCHANGE_H_
#define METER_TIMED_EXCHANGE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meter/line_events.h"
#include "meter/line_judgement.h"
#include "meter/reply_timing.h"

namespace meter {

struct TimedReply {
  // The record: the events handed on from the readings before (the first
  // `carried`), then this exchange's; and the judgement over them.
  std::vector<LineEvent> events;
  size_t carried = 0;
  bool clean_start = false;
  Judgement judged;

  // The same record as the words tell it.
  // Before the first request, when the exchange listens first: the bytes
  // that came then, kept out of the reply.
  bool listened_first = false;
  uint32_t before_bytes = 0;
  uint32_t before_ms = 0;  // how long it listened: longer for a frame heard
  // The reply taken, as the driver's reading takes it: 0 to 5 bytes, each
  // byte's time and the receive's, from its request.
  std::string bytes;
  std::vector<uint32_t> arrival_ms;
  // When its request went out, on the link's clock: a reading is stamped
  // with its request's time, not with the open's (a quiet line may have
  // been waited for first).
  int64_t request_at = 0;
  uint32_t total_ms = 0;
  // After a whole reply, the bytes that came on without a request.
  uint32_t after_bytes = 0;
  uint32_t after_ms = 0;      // over how long, from the reply's last byte
  bool after_stopped = true;  // they stopped before the listening ended
  std::string after_head;     // the first of them, up to a reply's worth
  // Past the deadline, when the exchange waits there: what came then.
  bool listened_late = false;
  std::string late_bytes;  // as they came
  uint32_t late_ms = 0;    // the first late byte, from the request
  uint32_t last_late_ms = 0;
  bool late_ended = false;  // the line ended then,
  uint32_t ended_ms = 0;    // that long after the request

  // The request again at once, when it was sent: whether a whole reply
  // came to it in its deadline, and when.
  bool second_sent = false;
  bool second_replied = false;
  uint32_t second_ms = 0;
  // The line ended during the second request: the reply above is then
  // what that request heard, and first_* what the first one heard.
  bool second_ended = false;
  // The request asked again on a quiet line, when it was: the reply above
  // is then its reply; first_* is what the first request heard.
  bool asked_again = false;
  bool line_quiet = false;   // the line went quiet before kQuietCapMs
  bool quiet_ended = false;  // the line ended while waiting for it
  uint32_t quiet_heard = 0;  // bytes that came while waiting for it
  bool first_replied = false;
  uint32_t first_ms = 0;
  std::string first_bytes;
  uint32_t first_in_time = 0;   // of them, within the deadline
  uint32_t first_total_ms = 0;  // when its receive ended
  // A request to stop came (ucommw32::set_stop_handle) and cut the
  // exchange short: what it heard tells nothing.
  bool stopped = false;
};

/// Whether to listen past the driver's deadline for a late reply, and ask
/// again on a quiet line (a few seconds), or to keep to the deadline.
enum class Patience { deadline_only, listen_late };

/// Whether to listen a while before the request for bytes nobody asked
/// for (a reply already on its way), or only until the line is quiet
/// kBeforeAgainMs: a frame that comes at once as the port opens, after one
/// sent while it was closed, is then heard before the request.
enum class Prelude { listen_briefly, listen_first };

/// How long the exchange listens before the request: a reply already on
/// its way comes in this time when it was due soon; others are left to the
/// judgement. A frame still coming at its end is heard out (twice this at
/// most).
constexpr uint32_t kBeforeRequestMs = 400;

/// The line quiet this long before a request: longer than a reply sent at
/// once after another takes to begin, so that such a reply is never taken
/// for the request's.
constexpr uint32_t kBeforeAgainMs = kAtOnceMs + 20;

/// The longest listening after a whole reply for bytes that keep coming.
constexpr uint32_t kAfterReplyMs = 200;

struct ExchangePlan {
  Patience patience = Patience::listen_late;
  Prelude prelude = Prelude::listen_first;
  // What this program's readings before left in doubt (a watch's).
  LineMemory line;
  uint32_t after_reply_ms = kAfterReplyMs;
};

/// One receive on the link's clock: its bytes, when each came, and when it
/// began and ended.
struct Received {
  std::string bytes;
  std::vector<int64_t> at;
  int64_t from = 0;
  int64_t until = 0;
};

/// What the exchange does on the line: the port's, or a model's in the
/// tests.
class ExchangeLink {
 public:
  virtual ~ExchangeLink() = default;
  /// The link's one clock.
  virtual int64_t now() = 0;
  /// The driver's request and its receive; `from` is the request's time.
  virtual Received request() = 0;
  /// Up to `count` bytes within `timeout_ms`.
  virtual Received receive(uint16_t count, uint32_t timeout_ms) = 0;
  /// A request to stop cut the receives short: nothing more is asked.
  virtual bool stopped() = 0;
};

/// The exchange on a link, as the plan says.
TimedReply exchange_on(ExchangeLink& link, const ExchangePlan& plan);

/// Exchanges on the open port as the plan says; the port stays open.
TimedReply timed_exchange(const ExchangePlan& plan);

/// How long ago the reply's request went out, on the link's clock now (0
/// when none did): a stamp taken at once from the wall clock is the
/// request's, however long the program took after the exchange.
uint32_t ms_since_request(const TimedReply& reply);

/// What the exchange leaves in doubt, for the next reading of the program.
LineMemory line_after(const TimedReply& reply);

/// The receive gave up well before the deadline: the line hung up or the
/// port failed (an adapter unplugged).
bool line_ended(const TimedReply& reply);

/// The reply was still coming at the deadline: a byte came past it, or the
/// pace so far (the longest wait, from the request or between two bytes)
/// brought the next one past it. A reply cut short stops at once after a
/// quick start.
bool still_coming(const TimedReply& reply);

/// The last tenth of the driver's deadline: a whole reply in time whose
/// last byte comes then reaches this PC's driver, but a busy PC, or one
/// whose adapter holds bytes longer, misses some of them.
constexpr uint32_t kNearDeadlineMs = kDeadlineMs - kDeadlineMs / 10;

/// The reply taken came whole within the deadline, its last byte in the
/// deadline's last tenth.
bool near_deadline(const TimedReply& reply);

/// A reply whose first byte came this close to the driver's deadline, and
/// whose rest came past the receive's end, came whole at the deadline: five
/// bytes take 5 ms at 9600 baud, and an adapter's latency timer holds them
/// up to 16 ms more. A slow meter's bytes begin well before the deadline.
constexpr uint32_t kAstrideMs = 50;

/// The reply came whole astride the deadline, as a late reply does: it
/// began within kAstrideMs of the deadline (counted from the request, so
/// that a receive a busy machine ended late does not move it) and its rest
/// came past the receive's end.
bool astride_deadline(const TimedReply& reply);

/// When the whole reply began, from its request, as `ms`: in time, astride
/// the deadline or late; false when no whole reply came.
bool whole_reply_ms(const TimedReply& reply, uint32_t& ms);

/// Bytes kept coming after the whole reply, to the end of the listening.
bool floods(const TimedReply& reply);

}  // namespace meter

#endif  // METER_TIMED_EXCHANGE_H_
