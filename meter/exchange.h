// The core of every exchange with the meter, the driver's reading and the
// probe's timed exchange alike: the open sequence, and one request with
// its reply as the driver takes it. What the probe adds (listening before
// and after, a second request, waiting for a quiet line) is in
// meter/timed_exchange.h, on top of this.
#ifndef METER_EXCHANGE_H_
#define METER_EXCHANGE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ucommw32/port_settings.h"

namespace meter {

/// Sets the link to the driver's line mode on the port named and opens it
/// afresh: what this thread held open is closed first, as the port is held
/// exclusively. Whether it opened is for the link to say.
void open_port(std::string_view name = ucommw32::kPortName);
/// Closes the port and opens it again with the settings as they stand.
void reopen_port();
void close_port();

/// Whether the last open of this thread's port opened it.
bool port_opened();
/// The device the port's name stands for, as the open opens it.
std::string port_device();

/// When the request had gone out (its send returned) and each byte of its
/// reply came, and when the receive ended, on the link's one clock.
struct ReplyTimes {
  int64_t request_at = 0;
  std::vector<int64_t> arrival_at;
  int64_t until = 0;
};

/// Sends the request byte and collects its reply: 0 to kReplyBytes bytes,
/// within the driver's deadline from the receive's start. With times, the
/// times are noted too; without them, the clock is not read.
void request_reply(std::string& reply, ReplyTimes* times = nullptr);

}  // namespace meter

#endif  // METER_EXCHANGE_H_
