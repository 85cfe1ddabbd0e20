// What a reply means: its bytes in hex, its decoding, whether it is a
// plausible reading from this meter, and what the driver answers to it.
#ifndef PROBE_READING_REPORT_H_
#define PROBE_READING_REPORT_H_

#include <string>
#include <string_view>
#include <vector>

#include "meter/range_codes.h"

namespace probe {

struct ReplyMeaning {
  size_t length = 0;
  bool decoded = false;  // 3 bytes or more, as the driver decodes
  meter::RangeCode code = 0;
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

struct DriverAnswer {
  std::string command;  // "ea 0" ... "ead 3"
  std::string line;     // the line the driver writes, without CR LF
  std::string name;     // the channel's name for this range, in UTF-8
  bool served = false;  // the channel has a value on this range
};

/// What ea 0 to 4 and ead 0 to 3 answer to this reply, made by the
/// driver's own functions; names are empty when nothing decoded.
std::vector<DriverAnswer> driver_answers(std::string_view reply,
                                         char decimal_separator);

}  // namespace probe

#endif  // PROBE_READING_REPORT_H_
