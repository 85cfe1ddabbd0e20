/*
 * Turns a port name into the name the system opens, through device_path on POSIX and device_name
 * on Windows. Both read the port number, 0 meaning no COM name, and ask the caller's lookup for
 * COMN. Without a value there, each has its own fallback.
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
  // At most three digits, so the sum stays below 1000; "com000" passes here but still gives 0.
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
  // Spelling the name afresh rejects variants: "COM01" reads as 1 but is not "COM1".
  return port != 0 && variable == "COM" + std::to_string(port) ? port : 0;
}

const char* com_variable_value(std::string_view name,
                               EnvironmentLookup lookup) {
  const unsigned port = com_port_number(name);
  if (port == 0 || lookup == nullptr) return nullptr;
  const std::string variable = "COM" + std::to_string(port);
  const char* mapped = lookup(variable.c_str());
  // The pointer is the lookup's own, valid only as long as the lookup keeps it.
  return mapped != nullptr && mapped[0] != '\0' ? mapped : nullptr;
}

std::string device_path(std::string_view name, EnvironmentLookup lookup) {
  const unsigned port = com_port_number(name);
  if (port == 0) return std::string(name);
  if (const char* mapped = com_variable_value(name, lookup)) return mapped;
  // The port is at least 1 here, so the subtraction cannot wrap: COM3 gives /dev/ttyS2.
  return "/dev/ttyS" + std::to_string(port - 1);
}

std::string com_device_name(unsigned number) {
  const std::string name = "COM" + std::to_string(number);
  return number < 10 ? name : "\\\\.\\" + name;
}

std::string device_name(std::string_view name, EnvironmentLookup lookup) {
  const char* mapped = com_variable_value(name, lookup);
  if (mapped == nullptr) return std::string(name);
  // The variable names the port once: COM1=COM1 is the port COM1 itself,
  // never looked up again.
  if (const unsigned port = com_port_number(mapped)) {
    return com_device_name(port);
  }
  return mapped;
}

}  // namespace ucommw32
