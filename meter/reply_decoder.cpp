#include "meter/reply_decoder.h"

namespace meter {
namespace {

// A 4-bit digit stored with its bit of value 8 at the lowest position.
unsigned reversed_digit(uint16_t word, int lowest_bit) {
  const unsigned bits = word >> lowest_bit;
  return 8 * (bits & 1) + 4 * (bits >> 1 & 1) + 2 * (bits >> 2 & 1) +
         (bits >> 3 & 1);
}

}  // namespace

unsigned display_count(uint16_t word) {
  return 1000 * (word >> 1 & 1) + 100 * reversed_digit(word, 2) +
         10 * reversed_digit(word, 6) + reversed_digit(word, 10);
}

bool reply_is_decodable(std::string_view reply) { return reply.size() >= 3; }

uint16_t display_word(std::string_view reply) {
  const auto byte = [&](size_t i) {
    return i < reply.size() ? static_cast<uint8_t>(reply[i]) : uint8_t{0};
  };
  return static_cast<uint16_t>(byte(2) | byte(3) << 8);
}

int display_divisor(uint16_t word) {
  int divisor = (word & 0x8000) != 0 ? 10 : 1;
  if ((word & 0x4000) != 0) divisor *= 100;
  return divisor;
}

bool digits_are_decimal(uint16_t word) {
  return reversed_digit(word, 2) <= 9 && reversed_digit(word, 6) <= 9 &&
         reversed_digit(word, 10) <= 9;
}

std::optional<Reading> decode_reply(std::string_view reply) {
  if (!reply_is_decodable(reply)) return std::nullopt;
  const RangeCode code = static_cast<uint8_t>(reply[1]);
  const uint16_t word = display_word(reply);
  const auto count = static_cast<int32_t>(display_count(word));

  int32_t signed_count;
  if (code == kFrequency) {
    signed_count = count * 1000;  // kHz digits, in Hz; no sign
  } else {
    // Negate the integer so that a zero display is never -0.0.
    signed_count = (word & 1) != 0 ? count : -count;
  }
  return Reading{code,
                 static_cast<double>(signed_count) / display_divisor(word)};
}

}  // namespace meter
