// Decoding the meter's reply.
//
// Byte 2 is the range code; bytes 3 and 4 form the display word W
// (byte 3 + 256 * byte 4): bit 0 the sign (1 positive), bit 1 the thousands
// digit, then the hundreds, tens and units digits as 4-bit numbers whose
// most significant bit comes first, and bits 14 and 15 the decimal point
// (divisor factors 100 and 10). Bytes 1 and 5 are not examined.
#ifndef METER_REPLY_DECODER_H_
#define METER_REPLY_DECODER_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "meter/range_codes.h"

namespace meter {

struct Reading {
  RangeCode range_code;
  double value;
};

/// The display count D, 0 to 2665: digits are not checked to be decimal.
unsigned display_count(uint16_t word);

/// Whether a reply is decoded at all: 3 bytes or more.
bool reply_is_decodable(std::string_view reply);

/// The display word of a reply of 3 bytes or more (byte 4 taken as 0 when
/// the reply has only 3).
uint16_t display_word(std::string_view reply);

/// The decimal-point divisor of a display word: 1, 10, 100 or 1000.
int display_divisor(uint16_t word);

/// Whether the hundreds, tens and units digits are all 0 to 9.
bool digits_are_decimal(uint16_t word);

/// The reading a reply encodes; nothing for a reply that is not decodable.
/// A 3-byte reply decodes with byte 4 taken as 0.
std::optional<Reading> decode_reply(std::string_view reply);

}  // namespace meter

#endif  // METER_REPLY_DECODER_H_
