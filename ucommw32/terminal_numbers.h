// The Linux terminals that are no serial port, by device number: a name
// like /dev/tty0 or /dev/tty opens as a terminal and takes the request,
// but what it writes to is a screen, and what it reads is typed. The link
// opens none of them; the probe names them.
#ifndef UCOMMW32_TERMINAL_NUMBERS_H_
#define UCOMMW32_TERMINAL_NUMBERS_H_

namespace ucommw32 {

struct TerminalNumbers {
  unsigned major;
  unsigned first_minor;
  unsigned last_minor;
};

// The kernel's own numbering (Documentation/admin-guide/devices.txt).
constexpr TerminalNumbers kNotSerialTerminals[] = {
    {4, 0, 63},  // tty0 to tty63: the virtual consoles
    {5, 0, 0},   // tty: the process's own terminal
    {5, 1, 1},   // console: the system console
    {5, 2, 2},   // ptmx: the pseudo-terminal master
};

/// Whether the character device of these numbers is a terminal that is no
/// serial port.
constexpr bool not_serial_terminal(unsigned major, unsigned minor) {
  for (const TerminalNumbers& numbers : kNotSerialTerminals) {
    if (major == numbers.major && minor >= numbers.first_minor &&
        minor <= numbers.last_minor) {
      return true;
    }
  }
  return false;
}

}  // namespace ucommw32

#endif  // UCOMMW32_TERMINAL_NUMBERS_H_
