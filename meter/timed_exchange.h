// One timed exchange on the open port: the driver's reading's own request
// and receive (meter/exchange.h) with each byte's time, so that it takes
// what the driver's reading takes, and the listening around it that tells
// whose reply came (meter/reply_timing.h).
//
// Principles of operation:
//  - a whole reply within the deadline is checked by a second request at
//    once: when its reply follows within a deadline, the first answered its
//    own request (a reply left by an earlier program's request puts every
//    other reply a deadline or more after it);
//  - any other reply (a late one, or a prompt one the second request does
//    not bear out) is asked for again once the line has been quiet for
//    kQuietLineMs: then no reply of a delay the listening covers is still on
//    its way, and the first reply to come answers that request; it must
//    agree with what the earlier requests heard, or the exchange says it
//    cannot tell;
//  - on a line that the exchange before left clean (every request answered,
//    none on its way), one request is enough; on one where it left a reply
//    on its way, the exchange waits for a quiet line first.
// Every time comes from the link's one clock.
#ifndef METER_TIMED_EXCHANGE_H_
#define METER_TIMED_EXCHANGE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meter/reply_timing.h"

namespace meter {

/// Whose the reply taken is.
enum class Whose {
  none,      // no whole reply came to tell
  own,       // this request's own, as the checks show
  unproven,  // it may answer an earlier request: the checks could not tell
};

struct TimedReply {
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

  Whose whose = Whose::none;
  // The second request at once, when it was sent: whether a whole reply
  // came to it in its deadline, and when.
  bool second_sent = false;
  bool second_replied = false;
  uint32_t second_ms = 0;
  // The line ended during the second request: the reply above is then
  // what that request heard, and first_* what the first one heard.
  bool second_ended = false;
  // The request asked again on a quiet line, when it was: the reply above
  // is then its reply (the first one to agree with what the first request
  // heard); first_* is what the first request heard.
  bool asked_again = false;
  bool line_quiet = false;     // the line went quiet before kQuietCapMs
  bool quiet_ended = false;    // the line ended while waiting for it
  uint32_t quiet_heard = 0;    // bytes that came while waiting for it
  uint32_t other_replies = 0;  // whole replies to it that answer others,
  uint32_t other_ms = 0;       // the first of them from its request
  bool first_replied = false;
  uint32_t first_ms = 0;
  std::string first_bytes;
  uint32_t first_in_time = 0;   // of them, within the deadline
  uint32_t first_total_ms = 0;  // when its receive ended
  // A request of this exchange may still get its reply after it ended.
  bool reply_on_its_way = false;
  // A request to stop came (ucommw32::set_stop_handle) and cut the
  // exchange short: what it heard tells nothing.
  bool stopped = false;
};

/// Whether to listen past the driver's deadline for a late reply, and ask
/// again on a quiet line (a few seconds), or to keep to the deadline.
enum class Patience { deadline_only, listen_late };

/// Whether to listen a while before the request for bytes nobody asked
/// for, or to send it at once.
enum class Prelude { request_at_once, listen_first };

/// What the exchange before this one left on the line, when it was this
/// program's own.
enum class LineBefore { unknown, clean, reply_on_its_way };

/// How long the exchange listens before the request: a reply already on
/// its way comes in this time when it was due soon; others are left to the
/// checks. A frame still coming at its end is heard out (twice this at
/// most).
constexpr uint32_t kBeforeRequestMs = 400;

/// The longest listening after a whole reply for bytes that keep coming.
constexpr uint32_t kAfterReplyMs = 200;

struct ExchangePlan {
  Patience patience = Patience::listen_late;
  Prelude prelude = Prelude::listen_first;
  LineBefore line = LineBefore::unknown;
  uint32_t after_reply_ms = kAfterReplyMs;
};

/// Exchanges on the open port as the plan says; the port stays open.
TimedReply timed_exchange(const ExchangePlan& plan);

/// How long ago the reply's request went out, on the link's clock now (0
/// when none did): a stamp taken at once from the wall clock is the
/// request's, however long the program took after the exchange.
uint32_t ms_since_request(const TimedReply& reply);

/// What the exchange leaves on the line, for the next one of the program.
LineBefore line_after(const TimedReply& reply);

/// The receive gave up well before the deadline: the line hung up or the
/// port failed (an adapter unplugged).
bool line_ended(const TimedReply& reply);

/// The reply was still coming at the deadline: a byte came past it, or the
/// pace so far (the longest wait, from the request or between two bytes)
/// brought the next one past it. A reply cut short stops at once after a
/// quick start.
bool still_coming(const TimedReply& reply);

/// A reply whose first byte came this close to the driver's deadline, and
/// whose rest came past the receive's end, came whole at the deadline: five
/// bytes take 5 ms at 9600 baud, and an adapter's latency timer holds them
/// up to 16 ms more. A slow meter's bytes begin well before the deadline.
constexpr uint32_t kAstrideMs = 50;

/// The reply came whole astride the deadline, as a late reply does: it
/// began within kAstrideMs of the deadline (counted from the request, so
/// that a receive a busy machine ended late does not move it) and its rest
/// came past the receive's end. Like a late one, it may answer an earlier
/// request.
bool astride_deadline(const TimedReply& reply);

/// When the whole reply began, from its request, as `ms`: in time, astride
/// the deadline or late; false when no whole reply came.
bool whole_reply_ms(const TimedReply& reply, uint32_t& ms);

/// Bytes kept coming after the whole reply, to the end of the listening.
bool floods(const TimedReply& reply);

}  // namespace meter

#endif  // METER_TIMED_EXCHANGE_H_
