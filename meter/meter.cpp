/*
 * Keeps the latest reading in one process-wide state, which the accessors return without touching
 * the port.
 */
#include "meter/meter.h"

#include <string>

#include "meter/exchange.h"
#include "meter/reply_decoder.h"

namespace meter {
namespace {

struct ReadingState {
  std::string reply;  // std::string keeps a zero byte past its length
  double value = 0.0;
  RangeCode range_code = 0;
  unsigned taken = 0;
};

ReadingState reading;

}  // namespace

void meter_read() {
  // Counted before the exchange, so a reading without a reply counts too.
  ++reading.taken;
  reopen_port();
  request_reply(reading.reply);
  // After a reply under 3 bytes, the previous value and range code stay.
  if (const auto decoded = decode_reply(reading.reply)) {
    reading.range_code = decoded->range_code;
    reading.value = decoded->value;
  }
}

// The view points into storage that the next meter_read reuses.
std::string_view last_reply() { return reading.reply; }
double last_value() { return reading.value; }
RangeCode last_range_code() { return reading.range_code; }
unsigned readings_taken() { return reading.taken; }

}  // namespace meter
