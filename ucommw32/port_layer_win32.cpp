// Win32 serial port layer over kernel32's communication functions.
#include <windows.h>

#include <type_traits>

#include "ucommw32/device_names.h"
#include "ucommw32/port_layer.h"

namespace ucommw32::layer {
namespace {

// Kept from one open to the next: GetCommState refills it, BuildCommDCBA
// changes only what the mode text names.
struct Win32PortState {
  DCB line = {};
  COMMTIMEOUTS timeouts = {};
  DWORD errors = 0;
  COMSTAT status = {};
  OpenFailure open_failure;
};

// Per thread, as the link above it, and with no destructor, which
// mingw-w64 would run on freed memory as the thread ends (ucommw32.cpp).
static_assert(std::is_trivially_destructible_v<Win32PortState>);
thread_local Win32PortState state;

// For the whole process: one request to stop ends every thread's waits. A
// synchronous ReadFile cannot watch an event, so with one to watch a timed
// receive waits in slices of kStopSliceMs at most and looks at it between
// them.
HANDLE stop_event = nullptr;
constexpr DWORD kStopSliceMs = 100;

HANDLE to_handle(Handle port) { return reinterpret_cast<HANDLE>(port); }

// The port waits what the open set until told otherwise: a receive sets its
// own limit when it differs. A zero limit with the other fields zero would
// make ReadFile wait for ever, so it is never set. SetCommTimeouts returns
// FALSE on failure; the port then keeps the limit it had.
void set_read_limit(HANDLE port, DWORD timeout_ms) {
  if (timeout_ms == 0) timeout_ms = 1;
  if (state.timeouts.ReadTotalTimeoutConstant == timeout_ms) return;
  state.timeouts.ReadTotalTimeoutConstant = timeout_ms;
  SetCommTimeouts(port, &state.timeouts);
}

// The failure of CreateFileA in GetLastError's terms. Windows answers
// ERROR_ACCESS_DENIED for a COM port that another program has open.
OpenFailure open_failure_of(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_UNIT: return {OpenFailureKind::no_device, error};
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return {OpenFailureKind::held, error};
    default: return {OpenFailureKind::other, error};
  }
}

}  // namespace

const char* environment_variable(const char* variable) {
  // Per thread, as the port state: the scan opens ports from several.
  thread_local char value[32768];
  // The value's length without its zero; 0 when the variable is not set,
  // more than the buffer when the value does not fit it.
  const DWORD length = GetEnvironmentVariableA(variable, value, sizeof value);
  return length > 0 && length < sizeof value ? value : nullptr;
}

std::string device_of(const char* name) {
  return device_name(name, environment_variable);
}

Handle open_port(const char* name) {
  // Share mode 0: the port is this process's alone. Returns
  // INVALID_HANDLE_VALUE (that is, -1) on failure.
  const HANDLE port =
      CreateFileA(device_of(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  state.open_failure = port == INVALID_HANDLE_VALUE
                           ? open_failure_of(GetLastError())
                           : OpenFailure{};
  if (port == INVALID_HANDLE_VALUE) return kInvalidHandle;
  // A serial port is a character device. Anything else behind the name (a
  // disk file a mapping points at, say) must not get the request written
  // into it. GetFileType answers FILE_TYPE_UNKNOWN on failure, with an error
  // code; without one, the type is merely unknown.
  SetLastError(NO_ERROR);
  const DWORD type = GetFileType(port);
  const DWORD type_error = GetLastError();
  if (type != FILE_TYPE_CHAR) {
    // A handle that reaches no device at all (Wine gives one for a COM name
    // mapped to a path that does not exist) is a missing port, not a
    // device of the wrong kind.
    state.open_failure =
        type == FILE_TYPE_UNKNOWN && type_error != NO_ERROR
            ? OpenFailure{OpenFailureKind::no_device, type_error}
            : OpenFailure{OpenFailureKind::not_serial, 0};
    CloseHandle(port);
    return kInvalidHandle;
  }
  return reinterpret_cast<Handle>(port);
}

// Every call on a port checks kInvalidHandle first: it is -1, which as a
// HANDLE is the current process's own pseudo-handle, not a closed port.

void configure_port(Handle port, const char* mode, uint16_t timeout_ms) {
  if (port == kInvalidHandle) return;
  // Each call returns FALSE on failure; every step runs regardless, as the
  // steps after a failed one simply fail too.
  const HANDLE handle = to_handle(port);
  SetupComm(handle, 256, 256);
  state.line.DCBlength = sizeof state.line;
  GetCommState(handle, &state.line);
  BuildCommDCBA(mode, &state.line);
  SetCommState(handle, &state.line);
  state.timeouts.ReadIntervalTimeout = 0;
  state.timeouts.ReadTotalTimeoutMultiplier = 0;
  state.timeouts.ReadTotalTimeoutConstant = timeout_ms;
  state.timeouts.WriteTotalTimeoutMultiplier = 0;
  state.timeouts.WriteTotalTimeoutConstant = timeout_ms;
  SetCommTimeouts(handle, &state.timeouts);
}

void discard_input(Handle port) {
  if (port == kInvalidHandle) return;
  // FALSE on failure; a fresh open of a real COM port starts empty anyway.
  PurgeComm(to_handle(port), PURGE_RXCLEAR);
}

void close_port(Handle port) {
  if (port == kInvalidHandle) return;
  CloseHandle(to_handle(port));  // FALSE on failure; nothing to do about it
}

uint16_t waiting_bytes(Handle port) {
  // FALSE on failure, leaving the last status as it was; a port that did
  // not open leaves it so too.
  if (port != kInvalidHandle) {
    ClearCommError(to_handle(port), &state.errors, &state.status);
  }
  return static_cast<uint16_t>(state.status.cbInQue);
}

void send_bytes(Handle port, const uint8_t* bytes, size_t count) {
  if (port == kInvalidHandle) return;
  DWORD written = 0;
  // Bounded by the total write time limit; not repeated when it fails.
  WriteFile(to_handle(port), bytes, static_cast<DWORD>(count), &written,
            nullptr);
}

int64_t clock_ms() {
  // QueryPerformanceCounter never fails from Windows XP on; GetTickCount
  // steps by some 16 ms, too coarse for a byte's time. Whole seconds and
  // the rest apart, so that the product cannot overflow.
  LARGE_INTEGER count, frequency;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  const int64_t f = frequency.QuadPart > 0 ? frequency.QuadPart : 1;
  return count.QuadPart / f * 1000 + count.QuadPart % f * 1000 / f;
}

size_t receive_bytes(Handle port, uint8_t* buffer, size_t count,
                     uint16_t timeout_ms, int64_t* arrival_at) {
  if (port == kInvalidHandle) {
    // A port that never opened answers nothing, at the deadline, or at
    // once on a request to stop (WAIT_OBJECT_0; WAIT_TIMEOUT at the end).
    if (stop_event != nullptr) {
      WaitForSingleObject(stop_event, DWORD{timeout_ms} + 1);
    } else {
      Sleep(DWORD{timeout_ms} + 1);
    }
    return 0;
  }
  const HANDLE handle = to_handle(port);
  // With interval 0, multiplier 0 and constant timeout_ms, the serial
  // driver returns as soon as count bytes are in, else at the deadline with
  // what came, the thread asleep meanwhile. FALSE on failure; the count then
  // says what was really received.
  if (arrival_at == nullptr) {
    set_read_limit(handle, timeout_ms);
    DWORD received = 0;
    ReadFile(handle, buffer, static_cast<DWORD>(count), &received, nullptr);
    return received <= count ? received : count;
  }
  // To time each byte: wait for one byte with what is left of the same
  // deadline, then take at once what else has come with it, as one read
  // would; the deadline and the times on the one clock.
  const int64_t start = clock_ms();
  size_t received = 0;
  while (received < count) {
    if (stop_came()) break;
    const int64_t elapsed = clock_ms() - start;
    if (elapsed > timeout_ms) break;
    DWORD limit = static_cast<DWORD>(timeout_ms - elapsed);
    const bool sliced = stop_event != nullptr && limit > kStopSliceMs;
    if (sliced) limit = kStopSliceMs;
    set_read_limit(handle, limit);
    const int64_t slice_start = clock_ms();
    DWORD got = 0;
    if (!ReadFile(handle, buffer + received, 1, &got, nullptr)) break;
    if (got != 1) {
      // A slice that ran its length goes on to the next; one that gave up
      // well before it, as a port gone does, ends the receive as the
      // deadline does.
      if (sliced && clock_ms() - slice_start >= limit / 2) continue;
      break;
    }
    const DWORD queued = waiting_bytes(port);
    if (queued > 0 && received + 1 < count) {
      const DWORD more = static_cast<DWORD>(
          queued < count - received - 1 ? queued : count - received - 1);
      ReadFile(handle, buffer + received + 1, more, &got, nullptr);
      got = got <= more ? got + 1 : 1;
    }
    const int64_t at = clock_ms();
    for (DWORD i = 0; i < got; ++i) arrival_at[received + i] = at;
    received += got;
  }
  return received;
}

void watch_stop(Handle stop) {
  stop_event = stop == kInvalidHandle ? nullptr : to_handle(stop);
}

bool stop_came() {
  // WAIT_OBJECT_0 once the event is set, WAIT_TIMEOUT before, WAIT_FAILED
  // on failure (taken as not yet).
  return stop_event != nullptr &&
         WaitForSingleObject(stop_event, 0) == WAIT_OBJECT_0;
}

OpenFailure last_open_failure() { return state.open_failure; }

}  // namespace ucommw32::layer
