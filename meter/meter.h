// One reading from the meter, and the reading state it leaves.
//
// meter_read closes and reopens the serial port, sends the request byte
// 0x20, collects a reply of up to 5 bytes and stores it in last_reply; a
// reply of 3 bytes or more also sets last_value and last_range_code. This
// module is the reading state's only writer.
#ifndef METER_METER_H_
#define METER_METER_H_

#include <string_view>

#include "meter/protocol.h"
#include "meter/range_codes.h"

namespace meter {

void meter_read();

/// The latest reply exactly as received, 0 to 5 bytes; a non-empty one is
/// followed in storage by one zero byte.
std::string_view last_reply();
double last_value();
RangeCode last_range_code();
/// How many readings meter_read has taken in this process.
unsigned readings_taken();

}  // namespace meter

#endif  // METER_METER_H_
