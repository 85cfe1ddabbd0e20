/*
 * Parses the number out of a com name and turns it into a device path. The other functions build
 * on that one parse, where 0 means the name is no port.
 */
#include "ucommw32/device_names.h"

#include "ucommw32/ascii.h"

namespace ucommw32 {

unsigned com_port_number(std::string_view name) {
  if (name.size() < 3 || !equals_ignoring_case(name.substr(0, 3), "com")) {
    return 0;
  }
  std::string_view number = name.substr(3);
  if (!number.empty() && number.back() == ':') number.remove_suffix(1);
  // Three digits cap the port at 999, so the sum cannot overflow.
  if (number.empty() || number.size() > 3) return 0;
  unsigned port = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return 0;
    port = port * 10 + static_cast<unsigned>(c - '0');
  }
  return port;
}

unsigned com_variable_number(std::string_view variable) {
  const unsigned port = com_port_number(variable);
  // Rebuilding the name refuses what the looser parse accepts: COM01 gives 1, but "COM1" differs
  // from it.
  return port != 0 && variable == "COM" + std::to_string(port) ? port : 0;
}

std::string device_path(std::string_view name, EnvironmentLookup lookup) {
  const unsigned port = com_port_number(name);
  if (port == 0) return std::string(name);
  const std::string variable = "COM" + std::to_string(port);
  const char* mapped = lookup != nullptr ? lookup(variable.c_str()) : nullptr;
  // A variable set to nothing counts as unset.
  if (mapped != nullptr && mapped[0] != '\0') return mapped;
  return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace ucommw32
