// The terminals a port name may stand for that are no serial port.
#include "ucommw32/terminal_numbers.h"

#include <gtest/gtest.h>

namespace ucommw32 {
namespace {

TEST(NotSerialTerminal, TellsConsolesFromSerialPorts) {
  struct Case {
    unsigned major;
    unsigned minor;
    bool not_serial;
  };
  const Case cases[] = {
      {4, 0, true},     // /dev/tty0
      {4, 1, true},     // /dev/tty1
      {4, 63, true},    // /dev/tty63
      {4, 64, false},   // /dev/ttyS0
      {4, 67, false},   // /dev/ttyS3
      {5, 0, true},     // /dev/tty
      {5, 1, true},     // /dev/console
      {5, 2, true},     // /dev/ptmx
      {5, 3, false},    // not a terminal of that group
      {188, 0, false},  // /dev/ttyUSB0
      {166, 0, false},  // /dev/ttyACM0
      {136, 0, false},  // /dev/pts/0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(not_serial_terminal(c.major, c.minor), c.not_serial)
        << c.major << ":" << c.minor;
  }
}

}  // namespace
}  // namespace ucommw32
