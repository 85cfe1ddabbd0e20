// When the watch's readings are due: every S seconds from the start, on
// slots that do not drift. A reading that comes late (an outage, a slow
// reply) is taken at once and the slots missed meanwhile are skipped, so
// no burst of readings makes up for them.
#ifndef PROBE_WATCH_PACE_H_
#define PROBE_WATCH_PACE_H_

#include <cstdint>

namespace probe {

/// The slot of the reading after the one of `slot`, `elapsed_ms` after the
/// start: slot + 1, or when that one has passed, the last one that has.
/// The reading is due at slot × interval_ms.
constexpr uint64_t next_slot(uint64_t slot, uint64_t elapsed_ms,
                             uint32_t interval_ms) {
  if (interval_ms == 0) return slot + 1;
  const uint64_t passed = elapsed_ms / interval_ms;
  return passed > slot + 1 ? passed : slot + 1;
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
