// The UART named from a serial-core port's sysfs files.
#include "ucommw32/uart_type.h"

#include <gtest/gtest.h>

namespace ucommw32 {
namespace {

TEST(UartDetail, NamesTheUartAndWhereItSits) {
  struct Case {
    const char* type;
    const char* io_port;
    const char* irq;
    const char* detail;
  };
  const Case cases[] = {
      {"4", "0x3F8", "4", "UART 16550A (0x3F8, IRQ 4)"},
      {"1", "0x2F8", "3", "UART 8250 (0x2F8, IRQ 3)"},
      {"14", "0x3E8", "", "UART NS16550A (0x3E8)"},
      // Memory-mapped: no I/O port to show.
      {"4", "0x0", "17", "UART 16550A (IRQ 17)"},
      {"4", "", "", "UART 16550A"},
      {"15", "0x0", "", "UART type 15"},
      // No UART behind the name, or no serial-core type at all.
      {"0", "0x3E8", "4", ""},
      {"", "0x3F8", "4", ""},
      {"4a", "0x3F8", "4", ""},
      {"-4", "0x3F8", "4", ""},
      {"99999999999", "0x3F8", "4", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(uart_detail(c.type, c.io_port, c.irq), c.detail)
        << c.type << " " << c.io_port << " " << c.irq;
  }
}

}  // namespace
}  // namespace ucommw32
