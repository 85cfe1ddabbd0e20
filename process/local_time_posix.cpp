// Local time on POSIX: the clock and the time zone database.
#include <time.h>

#include "process/local_time.h"

namespace process {

LocalTime local_time_now(uint32_t ago_ms) {
  timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);  // cannot fail for this clock
  const int64_t ms = static_cast<int64_t>(now.tv_sec) * 1000 +
                     now.tv_nsec / 1000000 - static_cast<int64_t>(ago_ms);
  now.tv_sec = static_cast<time_t>(ms / 1000);
  now.tv_nsec = static_cast<long>(ms % 1000) * 1000000;
  tm local = {};
  localtime_r(&now.tv_sec, &local);  // nullptr on failure: local stays 0
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec,
          static_cast<int>(now.tv_nsec / 1000000),
          static_cast<int>(local.tm_gmtoff / 60)};
}

}  // namespace process
