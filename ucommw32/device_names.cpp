#include "ucommw32/device_names.h"

namespace ucommw32 {
namespace {

bool is_com_prefix(std::string_view name) {
  if (name.size() < 3) return false;
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
  return lower(name[0]) == 'c' && lower(name[1]) == 'o' &&
         lower(name[2]) == 'm';
}

}  // namespace

std::string device_path(std::string_view name, EnvironmentLookup lookup) {
  if (!is_com_prefix(name)) return std::string(name);
  std::string_view number = name.substr(3);
  if (!number.empty() && number.back() == ':') number.remove_suffix(1);
  if (number.empty() || number.size() > 3) return std::string(name);
  unsigned port = 0;
  for (char c : number) {
    if (c < '0' || c > '9') return std::string(name);
    port = port * 10 + static_cast<unsigned>(c - '0');
  }
  if (port == 0) return std::string(name);

  const std::string variable = "COM" + std::to_string(port);
  const char* mapped = lookup != nullptr ? lookup(variable.c_str()) : nullptr;
  if (mapped != nullptr && mapped[0] != '\0') return mapped;
  return "/dev/ttyS" + std::to_string(port - 1);
}

}  // namespace ucommw32
