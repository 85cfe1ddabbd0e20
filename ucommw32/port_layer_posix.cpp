// POSIX serial port layer over termios.
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <type_traits>

#include "ucommw32/device_names.h"
#include "ucommw32/mode_text.h"
#include "ucommw32/port_layer.h"
#include "ucommw32/terminal_numbers.h"

namespace ucommw32::layer {
namespace {

// Kept from one open to the next, as the line settings are on Windows.
struct PosixPortState {
  termios line = {};
  bool line_known = false;
  uint16_t last_waiting = 0;
  OpenFailure open_failure;
};

// Per thread, as the link above it, and with no destructor, which
// mingw-w64 would run on freed memory as the thread ends (ucommw32.cpp).
static_assert(std::is_trivially_destructible_v<PosixPortState>);
thread_local PosixPortState state;

// For the whole process: one request to stop ends every thread's waits.
int stop_fd = -1;

speed_t speed_of(uint32_t baud) {
  switch (baud) {
    case 110: return B110;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return B9600;
  }
}

void apply_mode(termios& line, const LineMode& mode) {
  if (mode.baud) {
    cfsetispeed(&line, speed_of(*mode.baud));
    cfsetospeed(&line, speed_of(*mode.baud));
  }
  if (mode.data_bits) {
    line.c_cflag &= ~CSIZE;
    switch (*mode.data_bits) {
      case 5: line.c_cflag |= CS5; break;
      case 6: line.c_cflag |= CS6; break;
      case 7: line.c_cflag |= CS7; break;
      default: line.c_cflag |= CS8; break;
    }
  }
  if (mode.parity) {
    line.c_cflag &= ~(PARENB | PARODD | CMSPAR);
    switch (*mode.parity) {
      case Parity::none: break;
      case Parity::even: line.c_cflag |= PARENB; break;
      case Parity::odd: line.c_cflag |= PARENB | PARODD; break;
      case Parity::mark: line.c_cflag |= PARENB | PARODD | CMSPAR; break;
      case Parity::space: line.c_cflag |= PARENB | CMSPAR; break;
    }
  }
  if (mode.stop_bits) {
    // termios knows no 1.5 stop bits; the UART sends 1.5 for 5 data bits
    // when asked for two.
    if (*mode.stop_bits == StopBits::one) {
      line.c_cflag &= ~CSTOPB;
    } else {
      line.c_cflag |= CSTOPB;
    }
  }
}

// Raw 8-bit bytes both ways, no flow control, no modem-line wait.
void make_raw(termios& line) {
  line.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                    IXON | IXOFF | IXANY);
  line.c_oflag &= ~OPOST;
  line.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  line.c_cflag &= ~CRTSCTS;
  line.c_cflag |= CLOCAL | CREAD;
  line.c_cc[VMIN] = 0;
  line.c_cc[VTIME] = 0;
}

// The failure of open(2) in errno's terms.
OpenFailure open_failure_of(int error) {
  switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case ENOTDIR: return {OpenFailureKind::no_device, uint32_t(error)};
    case EACCES:
    case EPERM: return {OpenFailureKind::permission, uint32_t(error)};
    case EBUSY: return {OpenFailureKind::held, uint32_t(error)};  // TIOCEXCL
    default: return {OpenFailureKind::other, uint32_t(error)};
  }
}

}  // namespace

int64_t clock_ms() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);  // cannot fail for this clock
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

const char* environment_variable(const char* variable) {
  return std::getenv(variable);  // nullptr when it is not set
}

std::string device_of(const char* name) {
  return device_path(name, environment_variable);
}

Handle open_port(const char* name) {
  const std::string path = device_of(name);
  // O_NONBLOCK: do not wait for carrier detect; -1 on failure.
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  state.open_failure = fd < 0 ? open_failure_of(errno) : OpenFailure{};
  if (fd < 0) return kInvalidHandle;
  // Never a regular file or anything else that is not a terminal: a wrong
  // path must not get written into.
  if (!isatty(fd)) {
    state.open_failure = {OpenFailureKind::not_serial, 0};
    close(fd);
    return kInvalidHandle;
  }
  // Nor a terminal that is no serial port (a console, the user's own
  // terminal): the request would land on a screen, the line settings would
  // stay on it and typed keys would read as a reply. Checked on the open
  // descriptor, before any setting is touched; fstat returns -1 on failure,
  // and a terminal whose numbers cannot be read is taken as a port.
  struct stat status;
  if (fstat(fd, &status) == 0 && S_ISCHR(status.st_mode) &&
      not_serial_terminal(major(status.st_rdev), minor(status.st_rdev))) {
    state.open_failure = {OpenFailureKind::not_serial, 0};
    close(fd);
    return kInvalidHandle;
  }
  // Exclusive use: the lock keeps out every cooperating open, this
  // process's own second one too, and the kernel drops it with the last
  // descriptor, however the process ends. TIOCEXCL is not used: it stays on
  // the terminal after a killed run while another process holds the device
  // open, and locks every later run out. flock returns -1 when another open
  // file holds the lock.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    state.open_failure = {OpenFailureKind::held, uint32_t(errno)};
    close(fd);
    return kInvalidHandle;
  }
  return fd;
}

void configure_port(Handle port, const char* mode, uint16_t) {
  if (port == kInvalidHandle) return;
  const int fd = static_cast<int>(port);
  termios line;
  if (tcgetattr(fd, &line) != 0) return;  // -1 on failure
  if (const auto parsed = parse_mode_text(mode)) {
    apply_mode(line, *parsed);
  } else if (state.line_known) {
    // An unreadable mode leaves the line as the last open set it.
    line.c_cflag = state.line.c_cflag;
    cfsetispeed(&line, cfgetispeed(&state.line));
    cfsetospeed(&line, cfgetospeed(&state.line));
  }
  make_raw(line);
  tcsetattr(fd, TCSANOW, &line);  // -1 on failure; nothing to do about it
  state.line = line;
  state.line_known = true;
  // Assert DTR and RTS as the Windows default line setup leaves them: many
  // meters power their optical interface from them. A pseudo-terminal has
  // no modem lines and answers -1, which is fine.
  int lines = TIOCM_DTR | TIOCM_RTS;
  ioctl(fd, TIOCMBIS, &lines);
}

void discard_input(Handle port) {
  if (port == kInvalidHandle) return;
  // -1 on failure: the bytes then stay, as on a port that cannot purge.
  tcflush(static_cast<int>(port), TCIFLUSH);
}

void close_port(Handle port) {
  if (port == kInvalidHandle) return;
  close(static_cast<int>(port));  // releases the lock as well
}

uint16_t waiting_bytes(Handle port) {
  int count = 0;
  // -1 on failure: keep the last count known, as a failed query would.
  if (port != kInvalidHandle &&
      ioctl(static_cast<int>(port), FIONREAD, &count) == 0) {
    state.last_waiting = static_cast<uint16_t>(count);
  }
  return state.last_waiting;
}

void send_bytes(Handle port, const uint8_t* bytes, size_t count) {
  if (port == kInvalidHandle) return;
  const int fd = static_cast<int>(port);
  while (count > 0) {
    const ssize_t written = write(fd, bytes, count);  // -1 on failure
    if (written > 0) {
      bytes += written;
      count -= static_cast<size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd ready{fd, POLLOUT, 0};
      if (poll(&ready, 1, 1000) > 0) continue;
    }
    return;  // a failed write is not repeated
  }
}

size_t receive_bytes(Handle port, uint8_t* buffer, size_t count,
                     uint16_t timeout_ms, int64_t* arrival_at) {
  const int fd = port == kInvalidHandle ? -1 : static_cast<int>(port);
  const int64_t start = clock_ms();
  size_t received = 0;
  while (received < count) {
    const int64_t elapsed = clock_ms() - start;
    if (elapsed > timeout_ms) break;
    // Sleep in the kernel until a byte comes, the request to stop comes or
    // just past the deadline; poll ignores a negative descriptor and then
    // simply waits.
    pollfd ready[] = {{fd, POLLIN, 0}, {stop_fd, POLLIN, 0}};
    const int timeout = static_cast<int>(timeout_ms - elapsed + 1);
    const int events = poll(ready, 2, timeout);  // -1 on failure
    if (events < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready[1].revents != 0) break;
    if (events == 0 || fd < 0) continue;
    const ssize_t got = read(fd, buffer + received, count - received);
    if (got > 0) {
      if (arrival_at != nullptr) {
        const int64_t at = clock_ms();
        for (ssize_t i = 0; i < got; ++i) arrival_at[received + i] = at;
      }
      received += static_cast<size_t>(got);
    } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
      break;  // hung up or gone: keep only the bytes really received
    }
  }
  return received;
}

void watch_stop(Handle stop) { stop_fd = static_cast<int>(stop); }

bool stop_came() {
  if (stop_fd < 0) return false;
  pollfd stop{stop_fd, POLLIN, 0};
  // 1 when readable, 0 when not yet, -1 on failure (taken as not yet).
  return poll(&stop, 1, 0) > 0;
}

OpenFailure last_open_failure() { return state.open_failure; }

}  // namespace ucommw32::layer
