/*
 * Yields a range code and value either from a fresh exchange or from reply bytes the caller
 * already holds.
 */
#include "channels/channel_table.h"

#include <string_view>

#include "meter/meter.h"
#include "meter/reply_decoder.h"

namespace channels {

std::optional<meter::Reading> take_reading() {
  meter::meter_read();
  const std::string_view reply = meter::last_reply();
  // Must come before reply[1], which a short reply may not have.
  if (!meter::reply_is_decodable(reply)) return std::nullopt;
  return meter::Reading{static_cast<meter::RangeCode>(reply[1]),
                        meter::last_value()};
}

std::optional<meter::Reading> reading_of(std::string_view reply) {
  return meter::decode_reply(reply);
}

}  // namespace channels
