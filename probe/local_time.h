// Wall-clock time stamps for the reading log: read per platform, written
// here as ISO 8601 or as a spreadsheet reads a date and time.
#ifndef PROBE_LOCAL_TIME_H_
#define PROBE_LOCAL_TIME_H_

#include <string>

namespace probe {

struct LocalTime {
  int year, month, day, hour, minute, second, millisecond;
  int utc_offset_minutes;  // east of UTC positive
};

/// Now, in the user's time zone (local_time_<platform>.cpp).
LocalTime local_time_now();

/// "2026-12-22T17:05:03.123+01:00"
std::string iso8601(const LocalTime& time);

/// "2026-12-22 17:05:03,123" with a decimal comma: the local time without
/// its offset, which no spreadsheet reads.
std::string spreadsheet_time(const LocalTime& time, char decimal);

}  // namespace probe

#endif  // PROBE_LOCAL_TIME_H_
