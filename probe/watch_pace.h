// When the watch's readings are due: every S seconds from the start, on
// slots that do not drift. A reading that overran its interval (an outage,
// a slow reply) leaves the slots missed meanwhile skipped, so no burst of
// readings makes up for them, and the line at rest for half an interval at
// least before the next request: an adapter back from an unplug, or a meter
// that has just answered late, is not asked again at once.
#ifndef PROBE_WATCH_PACE_H_
#define PROBE_WATCH_PACE_H_

#include <cstdint>

namespace probe {

/// The slot of the reading after the one of `slot`, which ended
/// `elapsed_ms` after the start: slot + 1 when it ended in time, else the
/// first slot half an interval or more after its end. The reading is due
/// at slot × interval_ms.
constexpr uint64_t next_slot(uint64_t slot, uint64_t elapsed_ms,
                             uint32_t interval_ms) {
  if (interval_ms == 0 || elapsed_ms <= (slot + 1) * interval_ms) {
    return slot + 1;
  }
  const uint64_t rested = elapsed_ms + (interval_ms + 1) / 2;
  return (rested + interval_ms - 1) / interval_ms;
}

/// A port that did not open ends its reading at once: it is tried again
/// no sooner than this after, however short the interval, so that a watch
/// of a port unplugged or held does not write a line as fast as it can.
constexpr uint32_t kReopenRestMs = 1000;

/// How long to wait before the next reading, due in `due_in_ms` (0 when
/// due already): the rest after a port that did not open, at least.
constexpr uint64_t wait_before_next_ms(uint64_t due_in_ms, bool opened) {
  return !opened && due_in_ms < kReopenRestMs ? kReopenRestMs : due_in_ms;
}

/// How long a reading listens after a whole reply for bytes that keep
/// coming: the full while when readings follow at once, else no more than
/// half the interval, so that the listening does not hold the pace back.
constexpr uint32_t after_reply_listen_ms(uint32_t interval_ms,
                                         uint32_t full_ms) {
  if (interval_ms == 0) return full_ms;
  return interval_ms / 2 < full_ms ? interval_ms / 2 : full_ms;
}

}  // namespace probe

#endif  // PROBE_WATCH_PACE_H_
