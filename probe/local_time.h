// Wall-clock time stamps for the reading log: read by the process layer,
// written here as ISO 8601 or as a spreadsheet reads a date and time.
#ifndef PROBE_LOCAL_TIME_H_
#define PROBE_LOCAL_TIME_H_

#include <string>

#include "process/local_time.h"

namespace probe {

using process::local_time_now;
using process::LocalTime;

/// "2026-12-22T17:05:03.123+01:00"
std::string iso8601(const LocalTime& time);

/// "2026-12-22 17:05:03,123" with a decimal comma: the local time without
/// its offset, which no spreadsheet reads.
std::string spreadsheet_time(const LocalTime& time, char decimal);

}  // namespace probe

#endif  // PROBE_LOCAL_TIME_H_
