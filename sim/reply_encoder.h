// Building meter replies: the exact inverse of the driver's reply decoding.
#ifndef SIM_REPLY_ENCODER_H_
#define SIM_REPLY_ENCODER_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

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

/// Reads a display as a meter shows it: "-1.234", "56.7", "1999", "0.000".
/// Nothing when it has more than 4 digits, more than 3 after the point, or
/// a count above 1999.
std::optional<Display> parse_display(std::string_view text);

/// Reads bytes written in hexadecimal, with or without blanks between them:
/// "00 01 13 CB 00" or "000113CB00". Nothing when the text is not that.
std::optional<std::string> parse_hex_bytes(std::string_view text);

}  // namespace sim

#endif  // SIM_REPLY_ENCODER_H_
