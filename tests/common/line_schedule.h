// A timed exchange's record written as a schedule of the line, for tests:
// the events the exchange would record, in its order. Times after a
// request count from it; before the first, from 0.
//
//   const TimedReply reply = LineSchedule()
//       .open(0).listened(Listening::before, 0, 400)
//       .ask(1000, good, {1, 2, 3, 4, 5}, 6)
//       .reply();
#ifndef TESTS_COMMON_LINE_SCHEDULE_H_
#define TESTS_COMMON_LINE_SCHEDULE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "meter/line_account.h"
#include "meter/line_events.h"
#include "meter/line_judgement.h"
#include "meter/protocol.h"
#include "meter/timed_exchange.h"

namespace meter {

class LineSchedule {
 public:
  LineSchedule& open(int64_t ms) { return note(LineEventKind::open, ms); }
  LineSchedule& close(int64_t ms) { return note(LineEventKind::close, ms); }
  LineSchedule& hang_up(int64_t ms) { return note(LineEventKind::hang_up, ms); }
  LineSchedule& stopped(int64_t ms) { return note(LineEventKind::stopped, ms); }

  // A request of the exchange at `at`, from 0.
  LineSchedule& request(int64_t at, Asking asking = Asking::reading) {
    base_ = 0;
    note(LineEventKind::request, at);
    events_.back().asking = asking;
    base_ = at;
    return *this;
  }

  // Bytes, one at each time.
  LineSchedule& bytes(const std::string& bytes,
                      const std::vector<int64_t>& ms) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      note(LineEventKind::byte, i < ms.size() ? ms[i] : ms.back());
      events_.back().byte = static_cast<uint8_t>(bytes[i]);
    }
    return *this;
  }

  // The driver's receive ended; one that gave up well before its time
  // with fewer bytes than a reply is the line's end, as the exchange
  // records it.
  LineSchedule& receive_end(int64_t ms) {
    note(LineEventKind::receive_end, ms);
    if (receive_ended_early(taken_since_request(), kReplyBytes,
                            static_cast<uint32_t>(ms), kDeadlineMs)) {
      hang_up(ms);
    }
    return *this;
  }

  // One of the exchange's listenings, from `from_ms` to `ms`.
  LineSchedule& listened(Listening listening, int64_t from_ms, int64_t ms) {
    note(LineEventKind::listened, ms);
    events_.back().listening = listening;
    events_.back().from = base_ + from_ms;
    return *this;
  }

  // A request at `at` and what its receive took, as the driver takes it.
  LineSchedule& ask(int64_t at, const std::string& taken,
                    const std::vector<uint32_t>& arrival_ms, uint32_t total_ms,
                    Asking asking = Asking::reading) {
    request(at, asking);
    bytes(taken, std::vector<int64_t>(arrival_ms.begin(), arrival_ms.end()));
    return receive_end(total_ms);
  }

  const std::vector<LineEvent>& events() const { return events_; }

  // The record, judged as the exchange judges it.
  TimedReply reply(bool clean_start = true) const {
    TimedReply reply;
    reply.events = events_;
    reply.clean_start = clean_start;
    reply.judged = judge_line(reply.events, clean_start);
    return reply;
  }

 private:
  LineSchedule& note(LineEventKind kind, int64_t ms) {
    LineEvent event;
    event.kind = kind;
    event.at = base_ + ms;
    events_.push_back(event);
    return *this;
  }

  size_t taken_since_request() const {
    size_t taken = 0;
    for (auto event = events_.rbegin(); event != events_.rend(); ++event) {
      if (event->kind == LineEventKind::request) break;
      if (event->kind == LineEventKind::byte) ++taken;
    }
    return taken;
  }

  std::vector<LineEvent> events_;
  int64_t base_ = 0;
};

}  // namespace meter

#endif  // TESTS_COMMON_LINE_SCHEDULE_H_
