// Local time on POSIX: the clock and the time zone database.
#include <time.h>

#include "process/local_time.h"

namespace process {

LocalTime local_time_now() {
  timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);  // cannot fail for this clock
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
