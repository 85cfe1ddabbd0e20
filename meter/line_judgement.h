// Whose reply a frame is: one judgement over what happened on the line.
//
// Principles of operation:
//  - the timed exchange records the line as events (meter/line_events.h):
//    the port's opens and closes, this program's requests, each byte with
//    its time, a hang-up; a watch hands the events of its readings still
//    in doubt on to the next one;
//  - the bytes make frames: five in a row, or fewer when the line pauses
//    kFrameGapMs, a request goes out or the port closes (a reply cut
//    short);
//  - each frame is a reply to a request, an extra frame sent at once after
//    another (or as the port opens, after one sent while it was closed),
//    the line sending a request back, or, before a reading's first
//    request, a stray;
//  - the meter's rules, the only ones the judgement relies on:
//    1. one request at a time, in order: a reply begins after its request
//       and after the reply before it has been sent;
//    2. every program that asks holds the port a second after its request,
//       or until a reply comes: a request not this program's went out
//       while the port was free, and is still waiting only if its own
//       program, or the one before whose reply it took, found the meter
//       later than the deadline (its reply then comes after kOthersLateMs,
//       or at once behind a frame heard); that program held the port a
//       whole deadline while it was free, so that a free time shorter than
//       that, begun with every request before answered by a frame heard,
//       leaves no request of another program waiting;
//    3. the meter's delay, from a request (or, when it was busy, from the
//       end of the reply before) to its reply, is its own: any reply may
//       come at once (within kAtOnceMs), the others after delays within
//       kAgreeMs of one another;
//    a reply that comes while the port is closed is lost;
//  - the judgement weighs every explanation of the frames these rules
//    allow: a frame is the reading's request's own only when every
//    explanation says so, and the meter's delay is given only when every
//    explanation gives the same.
// Pure: it reads no clock and no port.
#ifndef METER_LINE_JUDGEMENT_H_
#define METER_LINE_JUDGEMENT_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "meter/line_events.h"

namespace meter {

/// A pause this long between two bytes parts two frames.
constexpr uint32_t kFrameGapMs = 500;
/// A reply this soon after the meter was free came at once.
constexpr uint32_t kAtOnceMs = 50;

/// Whose the bytes the reading's receive took are.
enum class Whose {
  none,      // no whole frame was taken
  own,       // its request's own reply, in every explanation
  another,   // in no explanation its request's own
  unproven,  // its own in some explanations, not in others
};

/// One frame as the judgement cut it.
struct Frame {
  int64_t from = 0;  // its first byte's time
  int64_t to = 0;    // its last byte's
  uint32_t bytes = 0;
  size_t first_byte = 0;  // its first byte's index among the bytes heard
};

struct Judgement {
  std::vector<Frame> frames;
  /// Some explanation holds: false for a line the meter's rules cannot
  /// explain, or too many frames to weigh.
  bool explained = false;
  Whose whose = Whose::none;
  /// The reading's request's own frame, when every explanation names the
  /// same one (it may come past the deadline): its index, when it began
  /// from that request, and the meter's delay for it.
  bool reply_known = false;
  size_t reply_frame = 0;
  uint32_t reply_ms = 0;
  bool delay_known = false;
  uint32_t delay_ms = 0;
  /// Every explanation leaves the reading's request without a reply so far.
  bool unanswered = false;
  /// In some explanation a request of this program may still get its reply.
  bool on_its_way = false;
  /// Frames that every explanation takes for other requests' replies, and
  /// of them those that answer this program's other requests after a
  /// delay, never at once: only those show a meter that answers late.
  uint32_t others = 0;
  uint32_t ours_delayed = 0;
};

/// Judges the events of the reading and of those before it still in doubt.
/// `clean_start`: no request was waiting for its reply before the first
/// event (its first open follows a proven reply, or nothing).
Judgement judge_line(const std::vector<LineEvent>& events, bool clean_start);

/// What a watch hands on from one reading to the next: the events since
/// the last reply proven its request's own (a request still unanswered,
/// when it went out, the bytes heard since), and whether nothing was
/// waiting before them.
struct LineMemory {
  std::vector<LineEvent> events;
  bool clean_start = false;
};
LineMemory line_memory(const std::vector<LineEvent>& events, bool clean_start,
                       const Judgement& judgement);

}  // namespace meter

#endif  // METER_LINE_JUDGEMENT_H_
