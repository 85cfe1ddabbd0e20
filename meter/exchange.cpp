#include "meter/exchange.h"

#include "meter/protocol.h"
#include "ucommw32/ucommw32.h"

namespace meter {

void open_port(std::string_view name) {
  ucommw32::set_port_mode(ucommw32::kPortMode);
  ucommw32::set_port_name(name);
  reopen_port();
}

void reopen_port() {
  // A close of a port that is not open makes no system call.
  ucommw32::port_close();
  ucommw32::port_open();
}

void close_port() { ucommw32::port_close(); }

bool port_opened() {
  return ucommw32::port_open_failure().kind == ucommw32::OpenFailureKind::none;
}

std::string port_device() { return ucommw32::port_device(); }

void request_reply(std::string& reply, ReplyTimes* times) {
  // The probe's listening changes the link's time limit; the reply's is
  // always the driver's.
  ucommw32::set_port_timeout_ms(static_cast<uint16_t>(kDeadlineMs));
  if (times == nullptr) {
    ucommw32::port_send(kRequest);
    ucommw32::port_receive(kReplyBytes, reply);
    return;
  }
  ucommw32::port_send(kRequest);
  // The request has gone out by the time the send returns, which a busy
  // machine (Wine's server on one) can hold up for tens of milliseconds:
  // that is no part of the meter's delay, and the receive's deadline runs
  // from here too.
  times->request_at = ucommw32::port_clock_ms();
  ucommw32::port_receive_timed(kReplyBytes, reply, times->arrival_at);
  times->until = ucommw32::port_clock_ms();
}

}  // namespace meter
