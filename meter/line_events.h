// What happened on the line, as the timed exchange records it: the events
// that the judgement of whose reply a frame is (meter/line_judgement.h)
// weighs. Times are the link's one clock's, in milliseconds.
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
  receive_end,  // the receive of the reading's request ended
  hang_up,      // the line ended: nothing more comes
};

struct LineEvent {
  LineEventKind kind = LineEventKind::byte;
  int64_t at = 0;
  uint8_t byte = 0;
  // For a request: the reading's own, whose receive the driver takes.
  bool reading = false;
};

}  // namespace meter

#endif  // METER_LINE_EVENTS_H_
