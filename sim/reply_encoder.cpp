/*
 * Packs a display into the five bytes of a meter reply, and reads displays and raw bytes from
 * text. encode_reply only places the range code and the word; display_word does the packing. A
 * Display from parse_display already keeps the limits display_word relies on: a count up to 1999
 * and a divisor from 1 to 1000.
 */
#include "sim/reply_encoder.h"

namespace sim {
namespace {

// A 4-bit digit with its bit of value 8 at the lowest position.
uint16_t reversed_digit(unsigned digit, int lowest_bit) {
  // The digit 3, 0011, becomes 1100, or 12.
  const unsigned reversed = (digit >> 3 & 1) | (digit >> 2 & 1) << 1 |
                            (digit >> 1 & 1) << 2 | (digit & 1) << 3;
  return static_cast<uint16_t>(reversed << lowest_bit);
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// From bit 0 up: 1 for a positive sign, the thousands, then hundreds, tens and units of four
// reversed bits each, and two bits for the divisor. +1.234 gives 1 + 2 + 0x10 + 0x300 + 0x800 +
// 0xC000 = 0xCB13, sent low byte first as 13 CB.
uint16_t display_word(const Display& display) {
  const unsigned count = display.count;
  uint16_t word = display.negative ? 0 : 1;
  word |= static_cast<uint16_t>((count / 1000 % 2) << 1);
  word |= reversed_digit(count / 100 % 10, 2);
  word |= reversed_digit(count / 10 % 10, 6);
  word |= reversed_digit(count % 10, 10);
  if (display.divisor == 10 || display.divisor == 1000) word |= 0x8000;
  if (display.divisor == 100 || display.divisor == 1000) word |= 0x4000;
  return word;
}

std::string encode_reply(uint8_t range_code, const Display& display) {
  const uint16_t word = display_word(display);
  std::string reply(5, '\0');
  reply[1] = static_cast<char>(range_code);
  reply[2] = static_cast<char>(word & 0xFF);
  reply[3] = static_cast<char>(word >> 8);
  return reply;
}

std::optional<Display> parse_display(std::string_view text) {
  Display display;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    display.negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int digits = 0;
  int after_point = -1;
  for (char c : text) {
    if (c == '.' && after_point < 0) {
      after_point = 0;
    } else if (c >= '0' && c <= '9') {
      // A long text may wrap the unsigned count; the limit of 4 digits refuses it whatever the
      // count became.
      display.count = display.count * 10 + static_cast<unsigned>(c - '0');
      ++digits;
      if (after_point >= 0) ++after_point;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0 || digits > 4 || after_point > 3 || display.count > 1999) {
    return std::nullopt;
  }
  for (int i = 0; i < after_point; ++i) display.divisor *= 10;
  return display;
}

std::optional<std::string> parse_hex_bytes(std::string_view text) {
  std::string bytes;
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == ',' || c == ':') {
      if (high >= 0) return std::nullopt;  // half a byte
      continue;
    }
    const int value = hex_value(c);
    if (value < 0) return std::nullopt;
    if (high < 0) {
      high = value;
    } else {
      bytes += static_cast<char>(high << 4 | value);
      high = -1;
    }
  }
  // A digit left without its pair refuses the text, while an empty text gives zero bytes rather
  // than nothing.
  if (high >= 0) return std::nullopt;
  return bytes;
}

}  // namespace sim
