#include "meter/meter.h"

#include <string>

#include "meter/reply_decoder.h"
#include "ucommw32/ucommw32.h"

namespace meter {
namespace {

struct ReadingState {
  std::string reply;  // std::string keeps a zero byte past its length
  double value = 0.0;
  RangeCode range_code = 0;
};

ReadingState reading;

}  // namespace

void meter_read() {
  ucommw32::port_close();
  ucommw32::port_open();
  ucommw32::port_send(kRequest);
  ucommw32::port_receive(kReplyBytes, reading.reply);
  if (const auto decoded = decode_reply(reading.reply)) {
    reading.range_code = decoded->range_code;
    reading.value = decoded->value;
  }
}

std::string_view last_reply() { return reading.reply; }
double last_value() { return reading.value; }
RangeCode last_range_code() { return reading.range_code; }

}  // namespace meter
