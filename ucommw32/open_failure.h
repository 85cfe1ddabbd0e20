// Why the last port open failed, in the platform's own terms. The driver
// asks only whether it opened, for its record of the host's readings; a
// companion that explains failures asks why.
#ifndef UCOMMW32_OPEN_FAILURE_H_
#define UCOMMW32_OPEN_FAILURE_H_

#include <cstdint>

namespace ucommw32 {

enum class OpenFailureKind : uint8_t {
  none,        // the last open succeeded
  no_device,   // nothing by that name
  permission,  // the system refused this user
  held,        // another open holds the port
  not_serial,  // it opened, but it is no serial device
  other,       // any other refusal; the code says which
};

struct OpenFailure {
  OpenFailureKind kind = OpenFailureKind::none;
  // errno on POSIX, GetLastError on Windows; 0 for none and for a device
  // that opened but is not serial.
  uint32_t system_code = 0;
};

}  // namespace ucommw32

#endif  // UCOMMW32_OPEN_FAILURE_H_
