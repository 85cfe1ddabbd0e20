// What happened on the line, as the timed exchange records it: the events
// that the judgement of whose reply a frame is (meter/line_judgement.h)
// weighs, and the exchange's own steps, which the account of the exchange
// (meter/line_account.h) reads. Times are the link's one clock's, in
// milliseconds.
#ifndef METER_LINE_EVENTS_H_
#define METER_LINE_EVENTS_H_

#include <cstdint>

namespace meter {

enum class LineEventKind : uint8_t {
  open,         // the port opened
  close,        // the port closed: what the meter sends until the next open
                // is lost, and other programs may ask
  request,      // this program's request went out
  byte,         // a byte came
  receive_end,  // the driver's receive of a request ended
  hang_up,      // the line ended: nothing more comes
  // The exchange's own steps; the judgement weighs none of them.
  listened,  // one of its listenings ended; its bytes came since the event
             // before that ended a step (open, receive end, listening)
  stopped,   // a request to stop cut the exchange short
};

/// Which of the exchange's requests a request is.
enum class Asking : uint8_t {
  earlier,  // one handed on from a reading before
  reading,  // the reading's own, whose receive the driver takes
  at_once,  // the request again at once, to tell whose the reply is
  again,    // the reading's asked again on a quiet line: the reading's now
};

/// Which listening a `listened` event ends.
enum class Listening : uint8_t {
  before,       // before the first request
  late,         // past the deadline, for the rest of a late reply
  after,        // after a whole reply: its `at` ends what the words count
  quiet,        // the wait for a quiet line, which came
  never_quiet,  // the wait for a quiet line, which never came
};

struct LineEvent {
  LineEventKind kind = LineEventKind::byte;
  int64_t at = 0;
  uint8_t byte = 0;
  Asking asking = Asking::earlier;          // a request's
  Listening listening = Listening::before;  // a listening's,
  int64_t from = 0;                         // and when it began
};

/// A request whose receive is the reading's: its own, or the one asked
/// again on a quiet line.
constexpr bool for_reading(const LineEvent& event) {
  return event.kind == LineEventKind::request &&
         (event.asking == Asking::reading || event.asking == Asking::again);
}

/// An event of the line itself, which the judgement weighs, and not one of
/// the exchange's own steps.
constexpr bool on_the_line(const LineEvent& event) {
  return event.kind != LineEventKind::listened &&
         event.kind != LineEventKind::stopped;
}

}  // namespace meter

#endif  // METER_LINE_EVENTS_H_
