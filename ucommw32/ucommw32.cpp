#include "ucommw32/ucommw32.h"

#include "ucommw32/port_layer.h"

namespace ucommw32 {
namespace {

struct Settings {
  std::string name = "Com2:";
  std::string mode = "baud=1200 parity=e data=7 stop=1";
  uint16_t timeout_ms = kDefaultTimeoutMs;
};

struct PortState {
  layer::Handle handle = layer::kInvalidHandle;
  bool name_usable = true;
};

// One link per thread: the probe's scan exchanges on every port at once,
// each from a thread of its own; the driver has one thread.
thread_local Settings settings;
thread_local PortState port;

}  // namespace

void set_port_name(std::string_view name) { settings.name = name; }
void set_port_mode(std::string_view mode) { settings.mode = mode; }
void set_port_timeout_ms(uint16_t timeout_ms) {
  settings.timeout_ms = timeout_ms;
}

void port_open() {
  // The whole name, however long (a /dev/serial/by-id path can pass 83
  // characters). One with a zero byte inside is not cut there to some
  // other device's name: it opens nothing.
  const bool usable = settings.name.find('\0') == std::string::npos;
  port.name_usable = usable;
  port.handle =
      usable ? layer::open_port(settings.name.c_str()) : layer::kInvalidHandle;
  layer::configure_port(port.handle, settings.mode.c_str(),
                        settings.timeout_ms);
  if (port.handle != layer::kInvalidHandle) layer::discard_input(port.handle);
}

std::string port_device() { return layer::device_of(settings.name.c_str()); }

OpenFailure port_open_failure() {
  // A name that could not be used was never handed to the system.
  if (!port.name_usable) return {OpenFailureKind::no_device, 0};
  return layer::last_open_failure();
}

void port_close() {
  layer::close_port(port.handle);
  // A closed handle number may be reused by the system for another file;
  // forget it so that a second close cannot hit that file.
  port.handle = layer::kInvalidHandle;
}

uint16_t port_waiting() { return layer::waiting_bytes(port.handle); }

void set_stop_handle(intptr_t handle) { layer::watch_stop(handle); }

bool port_stopped() { return layer::stop_came(); }

void port_send(std::string_view text) {
  if (layer::stop_came()) return;
  layer::send_bytes(port.handle, reinterpret_cast<const uint8_t*>(text.data()),
                    text.size());
}

void port_receive(uint16_t count, std::string& text) {
  text.assign(count, '\0');
  const size_t received =
      layer::receive_bytes(port.handle, reinterpret_cast<uint8_t*>(&text[0]),
                           count, settings.timeout_ms);
  text.resize(received < count ? received : count);
}

int64_t port_clock_ms() { return layer::clock_ms(); }

void port_receive_timed(uint16_t count, std::string& text,
                        std::vector<int64_t>& arrival_at) {
  text.assign(count, '\0');
  arrival_at.assign(count, 0);
  const size_t received =
      layer::receive_bytes(port.handle, reinterpret_cast<uint8_t*>(&text[0]),
                           count, settings.timeout_ms, arrival_at.data());
  text.resize(received < count ? received : count);
  arrival_at.resize(text.size());
}

}  // namespace ucommw32
