// The two sides of one exchange, as the meter and the virtual meter agree
// on them: the request byte and the length of the reply.
#ifndef METER_PROTOCOL_H_
#define METER_PROTOCOL_H_

#include <cstdint>

namespace meter {

/// The request byte (0x20) and the reply length of one exchange.
constexpr char kRequest[] = " ";
constexpr uint16_t kReplyBytes = 5;

/// The driver's deadline: a reply must be in within it.
constexpr uint32_t kDeadlineMs = 1000;

}  // namespace meter

#endif  // METER_PROTOCOL_H_
