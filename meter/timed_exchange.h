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
//    whose reply is heard out only while the judgement still needs it (it
//    tells the words nothing, and the port is let go the sooner), then,
//    when it still cannot, the request asked again once the line has been
//    quiet kQuietLineMs, which is then the reading's, and once more at
//    once;
//  - a watch hands what is still in doubt on to its next reading
//    (LineMemory): a reply of its own still on its way is then known as
//    the earlier request's.
// Every time comes from the link's one clock.
#ifndef METER_TIMED_EXCHANGE_H_
#define METER_TIMED_EXCHANGE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meter/line_account.h"
#include "meter/line_events.h"
#include "meter/line_judgement.h"
#include "meter/reply_timing.h"

namespace meter {

struct TimedReply {
  // The record: the events handed on from the readings before (the first
  // `carried`), then this exchange's; and the judgement over them. What
  // the record says, as the words tell it, is its account
  // (meter/line_account.h).
  std::vector<LineEvent> events;
  size_t carried = 0;
  bool clean_start = false;
  Judgement judged;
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

/// The account of the exchange's own events.
LineAccount line_account(const TimedReply& reply);

}  // namespace meter

#endif  // METER_TIMED_EXCHANGE_H_
