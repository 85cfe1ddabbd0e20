// What a reply means: its bytes in hex, its decoding, the display as the
// meter shows it, and whether it is a plausible reading from this meter.
// Pure, and all of the protocol: the probe words it, the tests check it.
#ifndef METER_REPLY_MEANING_H_
#define METER_REPLY_MEANING_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "meter/range_codes.h"

namespace meter {

struct ReplyMeaning {
  size_t length = 0;
  bool decoded = false;  // 3 bytes or more, as the driver decodes
  RangeCode code = 0;
  double value = 0.0;       // the driver's decoded value
  std::string display;      // as the meter shows it: "-1.234", "12.34" (kHz)
  bool complete = false;    // 5 bytes
  bool known_code = false;  // one of the meter's ranges
  bool decimal_digits = false;  // every digit 0 to 9
  bool hold = false;       // 5 bytes with the HOLD code: no channel has a value
  bool plausible = false;  // complete, known code, decimal digits, not HOLD
};

ReplyMeaning interpret_reply(std::string_view reply);

/// "00 01 13 CB 00"; "" for no bytes.
std::string hex_bytes(std::string_view bytes);

/// The display count with the decimal point where the divisor puts it:
/// 1234 over 1000 is "1.234", 5 over 1000 "0.005"; a minus sign before it
/// when negative.
std::string display_text(unsigned count, int divisor, bool negative);

}  // namespace meter

#endif  // METER_REPLY_MEANING_H_
