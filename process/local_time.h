// The wall clock in the user's time zone, one file per platform, for time
// stamps that a person reads (the probe's reading log formats them).
#ifndef PROCESS_LOCAL_TIME_H_
#define PROCESS_LOCAL_TIME_H_

#include <cstdint>

namespace process {

struct LocalTime {
  int year, month, day, hour, minute, second, millisecond;
  int utc_offset_minutes;  // east of UTC positive
};

/// Now, or ago_ms milliseconds before now, in the user's time zone.
LocalTime local_time_now(uint32_t ago_ms = 0);

}  // namespace process

#endif  // PROCESS_LOCAL_TIME_H_
