// The driver's one serial port connection.
//
// Principles of operation: three settings (device name, line mode, time
// limit) are read each time an operation needs them. port_open opens the
// named device for this process alone and applies the mode and the time
// limit, and discards whatever was waiting in its input queue; port_receive
// collects up to count bytes and returns as soon as they
// are in or when more than port_timeout_ms have passed, waiting in the
// operating system, never spinning. No operation reports a failure: a port
// that did not open shows itself as a receive that collects nothing.
//
// Calling order: port_open, any number of port_send / port_receive /
// port_waiting, port_close. port_open does not close an open port: it
// overwrites the handle, and as the port is held exclusively a second open
// without a close fails.
#ifndef UCOMMW32_UCOMMW32_H_
#define UCOMMW32_UCOMMW32_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ucommw32/open_failure.h"

namespace ucommw32 {

/// The time limit the link starts with, which nothing in the driver changes:
/// a reply must be in within it.
constexpr uint16_t kDefaultTimeoutMs = 1000;

void set_port_name(std::string_view name);
void set_port_mode(std::string_view mode);
void set_port_timeout_ms(uint16_t timeout_ms);

void port_open();
void port_close();
/// The number of received bytes waiting in the input queue.
uint16_t port_waiting();
void port_send(std::string_view text);
/// Collects 0 to count bytes into text; bytes beyond count stay queued.
void port_receive(uint16_t count, std::string& text);
/// The link's one clock, in milliseconds, steady and never wrapping: every
/// time a timed receive notes is on it, so that figures taken from several
/// receives agree.
int64_t port_clock_ms();
/// The same receive, which also notes when each byte came, on
/// port_clock_ms.
void port_receive_timed(uint16_t count, std::string& text,
                        std::vector<int64_t>& arrival_at);

/// The device that port_name stands for, as port_open opens it.
std::string port_device();

/// A handle that a request to stop makes ready (process/session.h), for
/// the whole process; -1, the default, for none. Once it is ready, the
/// receives return at once with what has come (port_layer.h says which on
/// each platform), and the link sends nothing more: a program told to stop
/// sends no request after it. The driver sets none, and so waits its full
/// second whatever comes.
void set_stop_handle(intptr_t handle);
/// Whether the request to stop has come, to a link that watches for one.
bool port_stopped();

/// Why the last port_open did not open the port; the driver asks only for
/// its record of the host's readings.
OpenFailure port_open_failure();

}  // namespace ucommw32

#endif  // UCOMMW32_UCOMMW32_H_
