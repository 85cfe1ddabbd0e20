// How a device name such as "com1:" maps onto the device the system opens:
// on either system, the environment variable COMN names the device of
// "comN:", so that a user points the driver at another port without
// rights (renumbering an adapter on Windows needs an administrator's).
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

/// The value of the variable COMN for a "comN:" name, when it is set and not
/// empty; nullptr otherwise.
const char* com_variable_value(std::string_view name, EnvironmentLookup lookup);

/// POSIX: "comN:" (any case, colon optional, N from 1) names the device in
/// the environment variable COMN, else /dev/ttyS{N-1}; any other name is a
/// path.
std::string device_path(std::string_view name, EnvironmentLookup lookup);

/// Windows: "comN:" names the port in the variable COMN when it is set, as
/// the name CreateFileA opens ("COM4"; "\\.\COM12" from COM10 on, which
/// CreateFileA finds only so); any other name, or one without its
/// variable, is used as it is.
std::string device_name(std::string_view name, EnvironmentLookup lookup);

/// The name CreateFileA opens for a COM port's number: COM1 to COM9 as
/// they are, COM10 and above under the \\.\ prefix.
std::string com_device_name(unsigned number);

}  // namespace ucommw32

#endif  // UCOMMW32_DEVICE_NAMES_H_
