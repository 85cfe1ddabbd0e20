// Serial ports on Windows: the COM names of the DOS device namespace.
#include <windows.h>

#include <algorithm>

#include "text/wide.h"
#include "ucommw32/device_names.h"
#include "ucommw32/port_layer.h"
#include "ucommw32/ports.h"
#include "ucommw32/system_ports.h"

namespace ucommw32::ports {

using text::utf16_from_utf8;
using text::utf8_from_utf16;

namespace {

// The device a DOS name maps to ("\Device\Serial0"); "" when none.
std::string dos_target(const std::string& name) {
  std::u16string wide = utf16_from_utf8(name);
  wchar_t target[512] = {};
  // Returns the characters stored, 0 on failure.
  const DWORD length =
      QueryDosDeviceW(reinterpret_cast<const wchar_t*>(wide.c_str()), target,
                      sizeof target / sizeof target[0]);
  if (length == 0) return "";
  return utf8_from_utf16(reinterpret_cast<const char16_t*>(target));
}

}  // namespace

PortFacts describe(const std::string& name) {
  PortFacts facts;
  // What the driver hands to CreateFileA for the name.
  facts.device = device_name(name, layer::environment_variable);
  std::string dos = facts.device;
  if (!dos.empty() && dos.back() == ':') dos.pop_back();
  if (dos.rfind("\\\\.\\", 0) == 0) dos.erase(0, 4);
  facts.identity = dos;
  for (char& c : facts.identity) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  if (com_port_number(dos) != 0) {
    const std::string target = dos_target(dos);
    if (!target.empty()) {
      facts.details.push_back(target);
      facts.kind = PortKind::serial;
      facts.identity = target;
    }
  }
  return facts;
}

std::vector<std::string> system_ports() {
  // The whole DOS device list: names separated by zeros, two at the end.
  // QueryDosDeviceW returns 0 and ERROR_INSUFFICIENT_BUFFER when it needs
  // more room.
  std::vector<wchar_t> buffer(65536);
  DWORD length = 0;
  while ((length = QueryDosDeviceW(nullptr, buffer.data(),
                                   static_cast<DWORD>(buffer.size()))) == 0 &&
         GetLastError() == ERROR_INSUFFICIENT_BUFFER &&
         buffer.size() < (1u << 22)) {
    buffer.resize(buffer.size() * 2);
  }
  std::vector<std::pair<unsigned, std::string>> found;
  for (DWORD i = 0; i < length && buffer[i] != 0;) {
    const std::string name =
        utf8_from_utf16(reinterpret_cast<const char16_t*>(&buffer[i]));
    if (const unsigned number = com_port_number(name)) {
      found.emplace_back(number, "COM" + std::to_string(number));
    }
    while (i < length && buffer[i] != 0) ++i;
    ++i;
  }
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<std::string> names;
  // The driver's port first, under its name, when COM1 points it elsewhere.
  if (layer::environment_variable("COM1") != nullptr) names.push_back("com1:");
  for (const auto& entry : found) {
    // A port whose own name a variable points elsewhere is reached by its
    // device name, which no variable maps.
    const bool mapped =
        layer::environment_variable(entry.second.c_str()) != nullptr;
    names.push_back(mapped ? "\\\\.\\" + entry.second
                           : com_device_name(entry.first));
  }
  return names;
}

// Windows lists only the COM ports that exist.
std::vector<std::string> system_names_without_uart() { return {}; }

FailureFacts failure_facts(const std::string&, OpenFailureKind) {
  // Windows shows neither the owner of a COM port nor who holds it.
  return {};
}

Readers other_readers(const std::string&) {
  // Windows does not show which processes have a device open.
  return {};
}

Pointing pointing() { return Pointing::user_variable; }

std::string pointing_value(const std::string& name) {
  std::string device = describe(name).device;
  if (device.rfind("\\\\.\\", 0) == 0) device.erase(0, 4);
  // The variable takes the name without its colon or prefix, any case.
  const unsigned number = com_port_number(device);
  return number != 0 ? "COM" + std::to_string(number) : device;
}

}  // namespace ucommw32::ports
