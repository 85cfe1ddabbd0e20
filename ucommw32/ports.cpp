// The scan's ports: the list it is given, else the system's own.
#include "ucommw32/ports.h"

#include <stdlib.h>

#include "ucommw32/scan_list.h"
#include "ucommw32/system_ports.h"

namespace ucommw32::ports {

std::vector<std::string> list_ports() {
  // getenv: nullptr when the variable is not set.
  if (auto listed = scan_list(getenv(kScanListVariable))) return *listed;
  return system_ports();
}

std::vector<std::string> names_without_uart() {
  // A scan told its ports says nothing of the system's other names.
  if (getenv(kScanListVariable) != nullptr) return {};
  return system_names_without_uart();
}

}  // namespace ucommw32::ports
