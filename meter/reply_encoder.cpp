/*
 * Packs sign, digits and decimal point into one 16-bit word, then stores it low byte first behind
 * the range code.
 */
#include "meter/reply_encoder.h"

namespace meter {
namespace {

// A 4-bit digit with its bit of value 8 at the lowest position.
uint16_t reversed_digit(unsigned digit, int lowest_bit) {
  // Mirrors the four bits: 3 (0011) becomes 12 (1100).
  const unsigned reversed = (digit >> 3 & 1) | (digit >> 2 & 1) << 1 |
                            (digit >> 1 & 1) << 2 | (digit & 1) << 3;
  return static_cast<uint16_t>(reversed << lowest_bit);
}

}  // namespace

uint16_t display_word(const Display& display) {
  const unsigned count = display.count;
  uint16_t word = display.negative ? 0 : 1;
  // One bit holds the thousands, so count must stay below 2000: 2000 would encode as 0.
  word |= static_cast<uint16_t>((count / 1000 % 2) << 1);
  word |= reversed_digit(count / 100 % 10, 2);
  word |= reversed_digit(count / 10 % 10, 6);
  word |= reversed_digit(count % 10, 10);
  // A divisor of 1000 sets both bits, as 10 times 100; a positive 1234 over it gives 0xCB13.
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

}  // namespace meter
