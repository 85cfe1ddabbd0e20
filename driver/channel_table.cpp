/*
 * Reads the meter first, then pairs the reply's second byte, the range code, with the last value;
 * under three bytes gives nullopt.
 */
#include "driver/channel_table.h"

#include <string_view>

#include "meter/meter.h"

namespace driver {

std::optional<meter::Reading> take_reading() {
  meter::meter_read();
  const std::string_view reply = meter::last_reply();
  if (reply.size() < 3) return std::nullopt;
  return meter::Reading{static_cast<meter::RangeCode>(reply[1]),
                        meter::last_value()};
}

}  // namespace driver
