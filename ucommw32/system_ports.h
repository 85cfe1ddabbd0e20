// The system's own serial ports, one file per platform (ports_posix.cpp,
// ports_win32.cpp), for the scan's list when no list is given.
#ifndef UCOMMW32_SYSTEM_PORTS_H_
#define UCOMMW32_SYSTEM_PORTS_H_

#include <string>
#include <vector>

namespace ucommw32::ports {

/// Every serial port the system shows, in the form --port takes.
std::vector<std::string> system_ports();

/// The names the system registers with no port behind them.
std::vector<std::string> system_names_without_uart();

}  // namespace ucommw32::ports

#endif  // UCOMMW32_SYSTEM_PORTS_H_
