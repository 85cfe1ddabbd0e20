#include "probe/local_time.h"

#include <cstdio>

namespace probe {

std::string iso8601(const LocalTime& t) {
  const int offset =
      t.utc_offset_minutes < 0 ? -t.utc_offset_minutes : t.utc_offset_minutes;
  char text[48];
  // Every field is bounded, so the text fits; snprintf cuts it otherwise.
  std::snprintf(text, sizeof text,
                "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", t.year,
                t.month, t.day, t.hour, t.minute, t.second, t.millisecond,
                t.utc_offset_minutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

std::string spreadsheet_time(const LocalTime& t, char decimal) {
  char text[48];
  // Every field is bounded, so the text fits; snprintf cuts it otherwise.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d%c%03d",
                t.year, t.month, t.day, t.hour, t.minute, t.second, decimal,
                t.millisecond);
  return text;
}

}  // namespace probe
