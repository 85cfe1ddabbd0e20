#include "ucommw32/ucommw32.h"

#include <pthread.h>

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

struct Link {
  Settings settings;
  PortState port;
};

// One link per thread: the probe's scan exchanges on every port at once,
// each from a thread of its own; the driver has one thread. Only the
// pointer is thread_local: mingw-w64's emulated thread-local storage frees
// a thread's objects before their destructors run as it ends, and the
// strings' destructors would then free whatever another thread has put in
// that memory meanwhile. A key's destructor is handed the link itself.
thread_local Link* own_link = nullptr;

void delete_link(void* link) { delete static_cast<Link*>(link); }

Link& link() {
  if (own_link == nullptr) {
    own_link = new Link;
    // Both return 0 on success, an error number else: without a key, the
    // link is kept until the process ends.
    static pthread_key_t key;
    static const bool keyed = pthread_key_create(&key, delete_link) == 0;
    if (keyed) pthread_setspecific(key, own_link);
  }
  return *own_link;
}

}  // namespace

void set_port_name(std::string_view name) { link().settings.name = name; }
void set_port_mode(std::string_view mode) { link().settings.mode = mode; }
void set_port_timeout_ms(uint16_t timeout_ms) {
  link().settings.timeout_ms = timeout_ms;
}

void port_open() {
  Link& own = link();
  // The whole name, however long (a /dev/serial/by-id path can pass 83
  // characters). One with a zero byte inside is not cut there to some
  // other device's name: it opens nothing.
  const bool usable = own.settings.name.find('\0') == std::string::npos;
  own.port.name_usable = usable;
  own.port.handle = usable ? layer::open_port(own.settings.name.c_str())
                           : layer::kInvalidHandle;
  layer::configure_port(own.port.handle, own.settings.mode.c_str(),
                        own.settings.timeout_ms);
  if (own.port.handle != layer::kInvalidHandle) {
    layer::discard_input(own.port.handle);
  }
}

std::string port_device() {
  return layer::device_of(link().settings.name.c_str());
}

OpenFailure port_open_failure() {
  // A name that could not be used was never handed to the system.
  if (!link().port.name_usable) return {OpenFailureKind::no_device, 0};
  return layer::last_open_failure();
}

void port_close() {
  PortState& port = link().port;
  layer::close_port(port.handle);
  // A closed handle number may be reused by the system for another file;
  // forget it so that a second close cannot hit that file.
  port.handle = layer::kInvalidHandle;
}

uint16_t port_waiting() { return layer::waiting_bytes(link().port.handle); }

void set_stop_handle(intptr_t handle) { layer::watch_stop(handle); }

bool port_stopped() { return layer::stop_came(); }

void port_send(std::string_view text) {
  if (layer::stop_came()) return;
  layer::send_bytes(link().port.handle,
                    reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void port_receive(uint16_t count, std::string& text) {
  const Link& own = link();
  text.assign(count, '\0');
  const size_t received = layer::receive_bytes(
      own.port.handle, reinterpret_cast<uint8_t*>(&text[0]), count,
      own.settings.timeout_ms);
  text.resize(received < count ? received : count);
}

int64_t port_clock_ms() { return layer::clock_ms(); }

void port_receive_timed(uint16_t count, std::string& text,
                        std::vector<int64_t>& arrival_at) {
  const Link& own = link();
  text.assign(count, '\0');
  arrival_at.assign(count, 0);
  const size_t received = layer::receive_bytes(
      own.port.handle, reinterpret_cast<uint8_t*>(&text[0]), count,
      own.settings.timeout_ms, arrival_at.data());
  text.resize(received < count ? received : count);
  arrival_at.resize(text.size());
}

}  // namespace ucommw32
