// How a Windows device name such as "com1:" maps onto a POSIX device path.
#ifndef UCOMMW32_DEVICE_NAMES_H_
#define UCOMMW32_DEVICE_NAMES_H_

#include <string>
#include <string_view>

namespace ucommw32 {

/// Looks up an environment variable; nullptr when it is not set.
using EnvironmentLookup = const char* (*)(const char* variable);

/// The N of a "comN:" name (any case, colon optional, N of 1 to 3 digits
/// and not 0); 0 for any other name.
unsigned com_port_number(std::string_view name);

/// The N of an environment variable the link looks up for "comN:": COM1,
/// COM2, ... exactly so (not COM01, com1 or COM1:); 0 for any other.
unsigned com_variable_number(std::string_view variable);

/// "comN:" (any case, colon optional, N from 1) names the device in the
/// environment variable COMN, else /dev/ttyS{N-1}; any other name is a path.
std::string device_path(std::string_view name, EnvironmentLookup lookup);

}  // namespace ucommw32

#endif  // UCOMMW32_DEVICE_NAMES_H_
