// UART names as the 8250 driver gives them in /proc/tty/driver/serial.
#include "ucommw32/uart_type.h"

#include <cstddef>
#include <string>

namespace ucommw32 {
namespace {

// Indexed by the kernel's port type number (serial_core.h).
constexpr std::string_view kUartNames[] = {
    "",            // 0: no UART
    "8250",        // 1
    "16450",       // 2
    "16550",       // 3
    "16550A",      // 4
    "Cirrus",      // 5
    "ST16650",     // 6
    "ST16650V2",   // 7
    "TI16750",     // 8
    "Startech",    // 9
    "16C950/954",  // 10
    "ST16654",     // 11
    "XR16850",     // 12
    "RSA",         // 13
    "NS16550A",    // 14
};

// The decimal number in text, or -1 when it is not one.
long number_of(std::string_view text) {
  if (text.empty() || text.size() > 9) return -1;
  long number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

std::string uart_detail(std::string_view type, std::string_view io_port,
                        std::string_view irq) {
  // Anything but a number is no serial-core type: no claim then.
  const long number = number_of(type);
  if (number <= 0) return "";
  std::string detail = "UART ";
  constexpr long kKnown = sizeof kUartNames / sizeof kUartNames[0];
  if (number < kKnown) {
    detail += kUartNames[number];
  } else {
    detail += "type " + std::to_string(number);
  }
  // A memory-mapped UART has no I/O port: sysfs then shows 0x0.
  const bool has_port = !io_port.empty() && io_port != "0x0";
  if (has_port || !irq.empty()) {
    detail += " (";
    if (has_port) detail += std::string(io_port) + (irq.empty() ? "" : ", ");
    if (!irq.empty()) detail += "IRQ " + std::string(irq);
    detail += ")";
  }
  return detail;
}

}  // namespace ucommw32
