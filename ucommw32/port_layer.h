// The platform calls behind the serial link, one file per platform.
//
// A handle is an opaque number; kInvalidHandle marks a port that did not
// open, and every call accepts it and then does nothing harmful.
#ifndef UCOMMW32_PORT_LAYER_H_
#define UCOMMW32_PORT_LAYER_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "ucommw32/open_failure.h"

namespace ucommw32::layer {

using Handle = intptr_t;
constexpr Handle kInvalidHandle = -1;

/// The value of an environment variable, which names the device of a
/// "comN:" (ucommw32/device_names.h); nullptr when it is not set.
const char* environment_variable(const char* variable);

/// The device a port name stands for: a path (POSIX), the name CreateFileA
/// opens (Windows).
std::string device_of(const char* name);

/// Opens the device a port name stands for (ucommw32/device_names.h) for
/// reading and writing, for this process alone; kInvalidHandle when it
/// cannot.
Handle open_port(const char* name);

/// Sizes the queues and applies the mode text (left as it was when the text
/// cannot be read) and the total read and write time limits.
void configure_port(Handle port, const char* mode, uint16_t timeout_ms);

/// Throws away the bytes waiting in the input queue: a reply that came
/// after another open's deadline must not answer this open's request.
void discard_input(Handle port);

void close_port(Handle port);

/// Received bytes waiting; the last count known when the query fails.
uint16_t waiting_bytes(Handle port);

void send_bytes(Handle port, const uint8_t* bytes, size_t count);

/// A steady clock in milliseconds, finer than the receive's deadline needs.
int64_t clock_ms();

/// Waits in the system until count bytes have come or more than timeout_ms
/// have passed since the call, on every platform; returns how many bytes it
/// really received into buffer. With arrival_at (count entries), also
/// notes when each byte came, on clock_ms.
size_t receive_bytes(Handle port, uint8_t* buffer, size_t count,
                     uint16_t timeout_ms, int64_t* arrival_at = nullptr);

/// The handle a request to stop makes ready (a readable descriptor on
/// POSIX, a set event on Windows), for the whole process; kInvalidHandle,
/// the default, for none. Once it is ready, receives return at once with
/// what has come: on POSIX every one, on Windows the timed ones (a tenth of
/// a second later at most).
void watch_stop(Handle stop);

/// Whether the stop handle is ready; false without one.
bool stop_came();

/// Why the last open_port gave kInvalidHandle (kind none after a success).
OpenFailure last_open_failure();

}  // namespace ucommw32::layer

#endif  // UCOMMW32_PORT_LAYER_H_
