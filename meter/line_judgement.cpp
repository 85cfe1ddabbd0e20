#include "meter/line_judgement.h"

#include <algorithm>
#include <limits>

#include "meter/protocol.h"
#include "meter/reply_timing.h"

namespace meter {
namespace {

constexpr int64_t kNever = std::numeric_limits<int64_t>::min() / 4;
constexpr int64_t kForever = std::numeric_limits<int64_t>::max() / 4;
// More frames than this, or more explanations to weigh, and the judgement
// says it cannot tell: a flood, or a line no meter's rules make sense of.
constexpr size_t kMostFrames = 24;
constexpr uint64_t kMostSteps = 400000;
// A delay is given when the explanations agree on it this closely.
constexpr int64_t kDelaySpreadMs = 100;
// A request of another program still waiting at this program's open: its
// program held the port a deadline, or let it go at once with a reply it
// took that was late for another; either way the meter was late for some
// program, and its delay then, unless at once, within kAgreeMs of that
// (less a frame's time and a margin).
constexpr int64_t kOthersLateMs = kDeadlineMs - kAgreeMs - 50;
// The program that found the meter late held the port a whole deadline
// after its request, sent while the port was free; a free time shorter than
// this (a margin less, for its clock) held none.
constexpr int64_t kOthersHeldMs = kDeadlineMs - 50;
// The readings a watch carries in doubt at most; older ones are forgotten
// as requests of unknown fate.
constexpr size_t kMostRequestsInDoubt = 6;

struct Request {
  int64_t at = 0;
  size_t segment = 0;  // which open of the port it went out in
  bool reading = false;
};

struct Closed {
  int64_t from = 0;  // the close
  int64_t to = 0;    // the next open
};

struct Window {
  bool any = false;
  int64_t from = kForever;  // the earliest a request not ours went out
  int64_t to = kNever;      // the latest
};

// What the events say, laid out for the weighing.
struct Line {
  std::vector<Frame> frames;
  std::vector<size_t> frame_segment;
  std::vector<bool> frame_before_asking;  // before its open's first request
  std::vector<bool> frame_echoes;         // the request byte, sent back
  std::vector<Request> requests;
  std::vector<Window> windows;  // before each request: others' requests
  std::vector<Closed> closed;
  std::vector<int64_t> opened_at;  // per open
  std::vector<size_t> byte_event;  // each byte's event index
  size_t reading = 0;              // the reading's request
  bool has_reading = false;
  bool clean_start = false;
  int64_t end = 0;  // the last time the line was heard
  bool hung_up = false;
};

Line lay_out(const std::vector<LineEvent>& events, bool clean_start) {
  Line line;
  line.clean_start = clean_start;
  size_t segment = 0;
  // Events handed on from a reading before may begin in the middle of an
  // open.
  const auto first_of_line =
      std::find_if(events.begin(), events.end(), on_the_line);
  bool open = first_of_line != events.end() &&
              first_of_line->kind != LineEventKind::open;
  bool opened_before = open;
  int64_t last_close = kNever;
  // Others' requests while the port was free, waiting for the next request
  // of ours to be placed before it.
  Window pending;
  if (!clean_start) pending = {true, kNever, kNever};
  bool asked_in_segment = false;
  Frame frame;
  size_t frame_bytes_segment = 0;
  bool all_request_bytes = true;
  int64_t last_request = kNever;
  auto end_frame = [&]() {
    if (frame.bytes == 0) return;
    line.frames.push_back(frame);
    line.frame_segment.push_back(frame_bytes_segment);
    line.frame_echoes.push_back(all_request_bytes &&
                                frame.from - last_request <=
                                    static_cast<int64_t>(kAtOnceMs));
    frame = Frame{};
    all_request_bytes = true;
  };
  // Per open: its first request, and when it opened (never, for events
  // that begin in the middle of one).
  std::vector<int64_t> first_request_of = {kForever};
  line.opened_at = {kNever};
  size_t byte_count = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    const LineEvent& event = events[i];
    if (!on_the_line(event)) continue;
    line.end = std::max(line.end, event.at);
    switch (event.kind) {
      case LineEventKind::open: {
        end_frame();
        if (open) break;
        open = true;
        if (opened_before || !clean_start) {
          // Another program may have asked while the port was free.
          pending.any = true;
          pending.from =
              std::min(pending.from, opened_before ? last_close : kNever);
          pending.to = std::max(pending.to, event.at);
        }
        if (opened_before) ++segment;
        opened_before = true;
        asked_in_segment = false;
        first_request_of.resize(segment + 1, kForever);
        line.opened_at.resize(segment + 1);
        line.opened_at[segment] = event.at;
        break;
      }
      case LineEventKind::close:
        end_frame();
        if (!open) break;
        open = false;
        last_close = event.at;
        line.closed.push_back({event.at, kForever});
        break;
      case LineEventKind::request:
        // The exchange asks only on a line quiet a while: what came before
        // is no part of a frame after.
        end_frame();
        if (!asked_in_segment) first_request_of[segment] = event.at;
        asked_in_segment = true;
        line.requests.push_back({event.at, segment, for_reading(event)});
        last_request = event.at;
        line.windows.push_back(pending);
        pending = Window{};
        if (for_reading(event)) {
          line.reading = line.requests.size() - 1;
          line.has_reading = true;
        }
        break;
      case LineEventKind::byte:
        if (frame.bytes > 0 &&
            (event.at - frame.to > static_cast<int64_t>(kFrameGapMs) ||
             frame_bytes_segment != segment)) {
          end_frame();
        }
        if (frame.bytes == 0) {
          frame.from = event.at;
          frame.first_byte = byte_count;
          frame_bytes_segment = segment;
        }
        frame.to = event.at;
        ++frame.bytes;
        if (event.byte != static_cast<uint8_t>(kRequest[0])) {
          all_request_bytes = false;
        }
        line.byte_event.push_back(i);
        ++byte_count;
        if (frame.bytes == kReplyBytes) end_frame();
        break;
      case LineEventKind::hang_up:
        end_frame();
        line.hung_up = true;
        break;
      case LineEventKind::receive_end:
      case LineEventKind::listened:
      case LineEventKind::stopped: break;
    }
  }
  end_frame();
  // Each closed stretch ends at the next open.
  size_t next_closed = 0;
  for (const LineEvent& event : events) {
    if (event.kind == LineEventKind::open && next_closed < line.closed.size() &&
        event.at >= line.closed[next_closed].from) {
      line.closed[next_closed++].to = event.at;
    }
  }
  for (size_t f = 0; f < line.frames.size(); ++f) {
    const size_t s = line.frame_segment[f];
    const int64_t first =
        s < first_request_of.size() ? first_request_of[s] : kForever;
    line.frame_before_asking.push_back(line.frames[f].from < first);
  }
  return line;
}

// The delays that are not at once, as the bounds of each: they must all
// fit within kAgreeMs of one another.
struct Agreement {
  int64_t highest_low = kNever;
  int64_t lowest_high = kForever;
};

bool agree(Agreement& agreement, int64_t low, int64_t high) {
  if (low > high) return false;
  if (low <= static_cast<int64_t>(kAtOnceMs)) return true;  // may be at once
  agreement.highest_low = std::max(agreement.highest_low, low);
  agreement.lowest_high = std::min(agreement.lowest_high, high);
  return agreement.highest_low <=
         agreement.lowest_high + static_cast<int64_t>(kAgreeMs);
}

// What a frame was taken for, as bits over the explanations.
enum Role : unsigned {
  kForReading = 1,
  kForOurOther = 2,
  kForOther = 4,
  kExtra = 8,
  kStray = 16,
  // Beside kForOurOther: the reply may have come at once, which tells
  // nothing of the meter's delay.
  kAtOnce = 32,
};

// A request's reply in one explanation: a frame, lost while the port was
// closed, or still to come.
constexpr int kLost = -1;
constexpr int kToCome = -2;

struct Outcome {
  bool seen = false;
  bool mixed = false;
  int answer = kToCome;
  int64_t delay_low = kForever;
  int64_t delay_high = kNever;
};

struct Weighing {
  const Line& line;
  std::vector<int> answers;  // per request, in the explanation at hand
  std::vector<int64_t> low, high;
  std::vector<Outcome> outcomes;
  std::vector<unsigned> roles;
  std::vector<unsigned> role_now;
  uint64_t steps = 0;
  bool explained = false;
  bool on_its_way = false;
  bool too_many = false;

  explicit Weighing(const Line& laid)
      : line(laid),
        answers(laid.requests.size(), kToCome),
        low(laid.requests.size(), 0),
        high(laid.requests.size(), 0),
        outcomes(laid.requests.size()),
        roles(laid.frames.size(), 0),
        role_now(laid.frames.size(), 0) {}

  void record(bool to_come) {
    explained = true;
    if (to_come && !line.hung_up) on_its_way = true;
    for (size_t r = 0; r < answers.size(); ++r) {
      Outcome& outcome = outcomes[r];
      if (outcome.seen && outcome.answer != answers[r]) outcome.mixed = true;
      outcome.seen = true;
      outcome.answer = answers[r];
      if (answers[r] >= 0) {
        outcome.delay_low = std::min(outcome.delay_low, low[r]);
        outcome.delay_high = std::max(outcome.delay_high, high[r]);
      }
    }
    for (size_t f = 0; f < roles.size(); ++f) roles[f] |= role_now[f];
  }

  // The requests from `next` on get no frame: each lost while the port was
  // closed, or still to come after the line was last heard.
  void finish(size_t next, int64_t free_low, int64_t free_high,
              Agreement agreement) {
    if (next == line.requests.size()) {
      record(false);
      return;
    }
    const Request& request = line.requests[next];
    const int64_t start_low = std::max(request.at, free_low);
    const int64_t start_high = std::max(request.at, free_high);
    // Still to come: its reply begins after the line was last heard.
    {
      Agreement kept = agreement;
      const bool fits =
          line.hung_up ||
          agree(kept, std::max<int64_t>(0, line.end - start_high), kForever);
      if (fits) {
        for (size_t r = next; r < answers.size(); ++r) answers[r] = kToCome;
        record(true);
      }
    }
    for (const Closed& closed : line.closed) {
      // After the last close is still to come, not lost.
      if (closed.to == kForever) continue;
      if (closed.from < request.at || closed.to < start_low) continue;
      Agreement kept = agreement;
      if (!agree(kept, std::max<int64_t>(0, closed.from - start_high),
                 closed.to - start_low)) {
        continue;
      }
      answers[next] = kLost;
      finish(next + 1, std::max(closed.from, start_low), closed.to, kept);
    }
  }

  // No request of another program went out in the window before our
  // `next` request and still waits, in the explanation at hand: nothing
  // waited as the window began (every request before was answered by a
  // frame heard by then), and the window was too short for a program to
  // hold the port a whole deadline in it.
  bool none_left_waiting(size_t next, int64_t free_high) const {
    const Window& window = line.windows[next];
    if (window.from <= kNever || free_high > window.from) return false;
    if (next == 0 ? !line.clean_start : answers[next - 1] < 0) return false;
    return window.to - window.from < kOthersHeldMs;
  }

  // The frame began at once after the one before, heard in the same
  // open, or at once as the port opened, after one sent while it was
  // closed.
  bool follows_at_once(size_t frame) const {
    const size_t segment = line.frame_segment[frame];
    if (line.frames[frame].from - line.opened_at[segment] <=
        static_cast<int64_t>(kAtOnceMs)) {
      return true;
    }
    return frame > 0 && line.frame_segment[frame - 1] == segment &&
           line.frames[frame].from - line.frames[frame - 1].to <=
               static_cast<int64_t>(kAtOnceMs);
  }

  void explain(size_t frame, size_t next, int64_t free_low, int64_t free_high,
               Agreement agreement) {
    if (++steps > kMostSteps) {
      too_many = true;
      return;
    }
    if (too_many) return;
    if (frame == line.frames.size()) {
      finish(next, free_low, free_high, agreement);
      return;
    }
    const Frame& here = line.frames[frame];
    const auto take = [&](unsigned role, Agreement kept) {
      role_now[frame] = role;
      explain(frame + 1, next + (role & (kForReading | kForOurOther) ? 1 : 0),
              here.to, here.to, kept);
    };
    // A stray, before its open's first request, or the line sending a
    // request back.
    if (line.frame_before_asking[frame] || line.frame_echoes[frame]) {
      role_now[frame] = kStray;
      explain(frame + 1, next, free_low, free_high, agreement);
    }
    // An extra frame, at once after the one before.
    if (follows_at_once(frame)) take(kExtra, agreement);
    // The reply to a request of another program, which waits before ours:
    // at once after a frame heard just before, or after a delay that was
    // late for some program.
    if (next < line.requests.size() && line.windows[next].any) {
      const Window& window = line.windows[next];
      const int64_t start_low = std::max(window.from, free_low);
      const int64_t start_high = std::max(window.to, free_high);
      if (follows_at_once(frame)) {
        take(kForOther, agreement);
      } else if (here.from >= start_low &&
                 !none_left_waiting(next, free_high)) {
        Agreement kept = agreement;
        const int64_t high =
            start_low <= kNever ? kForever : here.from - start_low;
        const int64_t low =
            std::max<int64_t>(kOthersLateMs, here.from - start_high);
        if (agree(kept, low, high)) take(kForOther, kept);
      }
    }
    if (next >= line.requests.size()) return;
    const Request& request = line.requests[next];
    // The reply to our next request.
    {
      const int64_t start_low = std::max(request.at, free_low);
      const int64_t start_high = std::max(request.at, free_high);
      if (here.from >= start_low) {
        Agreement kept = agreement;
        const int64_t low = std::max<int64_t>(0, here.from - start_high);
        const int64_t top = here.from - start_low;
        if (agree(kept, low, top)) {
          answers[next] = static_cast<int>(frame);
          this->low[next] = low;
          high[next] = top;
          const bool at_once = low <= static_cast<int64_t>(kAtOnceMs);
          const unsigned ours =
              next == line.reading && line.has_reading
                  ? unsigned{kForReading}
                  : unsigned{kForOurOther} | (at_once ? unsigned{kAtOnce} : 0u);
          take(ours, kept);
        }
      }
    }
    // Our next request's reply lost while the port was closed, before this
    // frame.
    for (const Closed& closed : line.closed) {
      if (closed.from < request.at || closed.to > here.from) continue;
      const int64_t start_low = std::max(request.at, free_low);
      const int64_t start_high = std::max(request.at, free_high);
      if (closed.to < start_low) continue;
      Agreement kept = agreement;
      if (!agree(kept, std::max<int64_t>(0, closed.from - start_high),
                 closed.to - start_low)) {
        continue;
      }
      answers[next] = kLost;
      explain(frame, next + 1, std::max(closed.from, start_low), closed.to,
              kept);
    }
  }
};

}  // namespace

Judgement judge_line(const std::vector<LineEvent>& events, bool clean_start) {
  const Line line = lay_out(events, clean_start);
  Judgement judgement;
  judgement.frames = line.frames;
  if (line.frames.size() > kMostFrames) return judgement;
  Weighing weighing(line);
  weighing.explain(0, 0, kNever, kNever, Agreement{});
  if (weighing.too_many || !weighing.explained) {
    judgement.on_its_way = true;
  } else {
    judgement.explained = true;
    judgement.on_its_way = weighing.on_its_way;
    for (size_t f = 0; f < line.frames.size(); ++f) {
      const unsigned role = weighing.roles[f];
      if (role != 0 && (role & ~(kForOurOther | kForOther | kAtOnce)) == 0) {
        ++judgement.others;
      }
      if (role == kForOurOther) ++judgement.ours_delayed;
    }
  }
  if (!line.has_reading) return judgement;
  const Request& reading = line.requests[line.reading];
  const Outcome& outcome = weighing.outcomes[line.reading];
  const bool settled = judgement.explained && !outcome.mixed;
  if (settled && outcome.answer >= 0) {
    const Frame& frame = line.frames[static_cast<size_t>(outcome.answer)];
    judgement.reply_known = true;
    judgement.reply_frame = static_cast<size_t>(outcome.answer);
    judgement.reply_ms = ms_between(reading.at, frame.from);
    if (outcome.delay_high - outcome.delay_low <= kDelaySpreadMs) {
      judgement.delay_known = true;
      judgement.delay_ms =
          static_cast<uint32_t>((outcome.delay_low + outcome.delay_high) / 2);
    }
  }
  judgement.unanswered = settled && outcome.answer == kToCome;
  // The bytes the reading's receive took: those after its request, up to
  // the receive's end, five at most.
  size_t request_event = 0;
  size_t seen = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].kind != LineEventKind::request) continue;
    if (seen++ == line.reading) {
      request_event = i;
      break;
    }
  }
  size_t taken_from = line.byte_event.size();
  size_t taken = 0;
  for (size_t b = 0; b < line.byte_event.size(); ++b) {
    const size_t at = line.byte_event[b];
    if (at < request_event) continue;
    bool after_end = false;
    for (size_t i = request_event; i < at; ++i) {
      if (events[i].kind == LineEventKind::receive_end) after_end = true;
    }
    if (after_end || taken == kReplyBytes) break;
    if (taken == 0) taken_from = b;
    ++taken;
  }
  if (taken < kReplyBytes) return judgement;
  // The frame the receive took, when it took one whole.
  bool aligned = false;
  size_t taken_frame = 0;
  for (size_t f = 0; f < line.frames.size(); ++f) {
    if (line.frames[f].first_byte == taken_from &&
        line.frames[f].bytes == kReplyBytes) {
      aligned = true;
      taken_frame = f;
    }
  }
  if (!judgement.explained) {
    judgement.whose = Whose::unproven;
  } else if (!aligned || (weighing.roles[taken_frame] & kForReading) == 0) {
    judgement.whose = Whose::another;
  } else if (judgement.reply_known && judgement.reply_frame == taken_frame) {
    judgement.whose = Whose::own;
  } else {
    judgement.whose = Whose::unproven;
  }
  return judgement;
}

LineMemory line_memory(const std::vector<LineEvent>& events, bool clean_start,
                       const Judgement& judgement) {
  LineMemory memory;
  memory.clean_start = clean_start;
  size_t from = 0;
  if (judgement.reply_known) {
    // Every request before the reading's is answered by then: what came
    // after its reply's last byte is all that is still in doubt.
    const Frame& frame = judgement.frames[judgement.reply_frame];
    const size_t last = frame.first_byte + frame.bytes - 1;
    size_t bytes = 0;
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i].kind == LineEventKind::byte && bytes++ == last) {
        from = i + 1;
        break;
      }
    }
    memory.clean_start = true;
  }
  // Too many requests in doubt: the oldest are forgotten, as requests of
  // unknown fate before an open.
  size_t requests = 0;
  for (size_t i = from; i < events.size(); ++i) {
    if (events[i].kind == LineEventKind::request) ++requests;
  }
  while (requests > kMostRequestsInDoubt) {
    size_t i = from + 1;
    while (i < events.size() && events[i].kind != LineEventKind::open) ++i;
    for (size_t k = from; k < i; ++k) {
      if (events[k].kind == LineEventKind::request) --requests;
    }
    from = i;
    memory.clean_start = false;
  }
  memory.events.assign(events.begin() + static_cast<std::ptrdiff_t>(from),
                       events.end());
  for (LineEvent& event : memory.events) event.asking = Asking::earlier;
  return memory;
}

}  // namespace meter
