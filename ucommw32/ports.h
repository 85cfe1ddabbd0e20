// The system's serial ports, one file per platform: what a port name
// stands for, which ports exist, and the facts that explain a failed open.
#ifndef UCOMMW32_PORTS_H_
#define UCOMMW32_PORTS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "ucommw32/open_failure.h"

namespace ucommw32::ports {

enum class PortKind { unknown, pseudo_terminal, usb, usb_acm, serial };

struct PortFacts {
  std::string device;    // what the name resolves to: a path, or the COM name
  std::string identity;  // the device itself, the same for all its names
  PortKind kind = PortKind::unknown;
  std::string product;               // a USB adapter's maker and product
  std::vector<std::string> details;  // "USB 0403:6001, serial A1B2C3", ...
  // A folder, or a terminal that is no serial port (a virtual console):
  // nothing to open or to send the request to.
  bool not_serial = false;
};

/// What the name stands for, resolved as the driver resolves it.
PortFacts describe(const std::string& name);

/// The ports a scan probes, in the form --port takes: those that
/// TES2730_PORTS lists when it is set (scan_list.h), else every serial port
/// of the system.
std::vector<std::string> list_ports();

/// The names the system registers with no port behind them: on Linux the
/// serial-core ttys without a UART (the 8250 driver names four whatever the
/// hardware). They are no ports, and a scan says so; none when the scan is
/// given its list.
std::vector<std::string> names_without_uart();

/// What the system shows about a port that did not open: the group that
/// owns the device and the processes that hold it, where it shows them.
struct FailureFacts {
  std::string group;      // the device's group; empty when unknown
  uint32_t group_id = 0;  // its number
  uint32_t mode = 0;      // the device's permission bits
  struct Holder {
    std::string program;
    long process;
  };
  std::vector<Holder> holders;
};
FailureFacts failure_facts(const std::string& name, OpenFailureKind kind);

/// The other processes that have the device open for reading: one of them
/// can take the meter's reply. all_seen is false when the system hides
/// some processes from this user, or never shows them, or when a request
/// to stop (set_stop_handle) cut the search short.
struct Readers {
  std::vector<FailureFacts::Holder> processes;
  bool all_seen = false;
};
Readers other_readers(const std::string& name);

/// How a user points the driver at another port: the variable COM1 either
/// way, set where the system keeps it.
enum class Pointing {
  environment,    // COM1=<device> in the driver's environment
  user_variable,  // setx COM1 COMn: the user's own, kept, no rights needed
};
Pointing pointing();

/// What COM1 is set to for the driver to use the port of this name: its
/// device path (POSIX), its COM name (Windows: "COM12").
std::string pointing_value(const std::string& name);

}  // namespace ucommw32::ports

#endif  // UCOMMW32_PORTS_H_
