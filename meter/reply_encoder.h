// Building meter replies: the exact inverse of the reply decoder.
#ifndef METER_REPLY_ENCODER_H_
#define METER_REPLY_ENCODER_H_

#include <cstdint>
#include <string>

namespace meter {

/// What the meter's display shows: sign, count 0 to 1999 and the decimal
/// point as a divisor of 1, 10, 100 or 1000.
struct Display {
  bool negative = false;
  unsigned count = 0;
  unsigned divisor = 1;
};

/// The 16-bit display word of a display.
uint16_t display_word(const Display& display);

/// The 5-byte reply: byte 1 and byte 5 zero, byte 2 the range code, bytes 3
/// and 4 the display word.
std::string encode_reply(uint8_t range_code, const Display& display);

}  // namespace meter

#endif  // METER_REPLY_ENCODER_H_
