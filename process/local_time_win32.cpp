// Local time on Windows: the system time and the time zone's bias.
#include <windows.h>

#include "process/local_time.h"

namespace process {

LocalTime local_time_now(uint32_t ago_ms) {
  FILETIME now = {};
  GetSystemTimeAsFileTime(&now);  // cannot fail
  ULARGE_INTEGER ticks = {};      // 100 ns since 1601
  ticks.LowPart = now.dwLowDateTime;
  ticks.HighPart = now.dwHighDateTime;
  ticks.QuadPart -= static_cast<ULONGLONG>(ago_ms) * 10000;
  now.dwLowDateTime = ticks.LowPart;
  now.dwHighDateTime = ticks.HighPart;
  SYSTEMTIME utc = {};
  // FALSE on failure, for a time past 30827: not one of now.
  FileTimeToSystemTime(&now, &utc);
  TIME_ZONE_INFORMATION zone = {};
  // TIME_ZONE_ID_INVALID on failure; the bias then stays 0 (UTC).
  const DWORD which = GetTimeZoneInformation(&zone);
  SYSTEMTIME local = utc;
  // FALSE on failure; the time is then given as UTC, offset 0.
  if (which == TIME_ZONE_ID_INVALID ||
      !SystemTimeToTzSpecificLocalTime(&zone, &utc, &local)) {
    zone = {};
    local = utc;
  }
  LONG bias = zone.Bias;
  if (which == TIME_ZONE_ID_DAYLIGHT) bias += zone.DaylightBias;
  if (which == TIME_ZONE_ID_STANDARD) bias += zone.StandardBias;
  return {local.wYear,         local.wMonth,           local.wDay,
          local.wHour,         local.wMinute,          local.wSecond,
          local.wMilliseconds, static_cast<int>(-bias)};
}

}  // namespace process
