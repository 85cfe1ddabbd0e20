// Serial ports on Linux: device paths, sysfs, /dev/serial/by-id, /proc.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "ucommw32/device_names.h"
#include "ucommw32/ports.h"
#include "ucommw32/system_ports.h"
#include "ucommw32/terminal_numbers.h"
#include "ucommw32/uart_type.h"
#include "ucommw32/ucommw32.h"

extern char** environ;

namespace ucommw32::ports {
namespace {

const char* lookup(const char* variable) { return getenv(variable); }

// The canonical path, or the path itself when it does not resolve.
std::string canonical(const std::string& path) {
  // Allocated to fit, as no fixed buffer holds every path; nullptr on
  // failure.
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string result = resolved;
  free(resolved);
  return result;
}

// The first line of a small sysfs or procfs file; "" when there is none.
std::string first_line(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

bool exists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;  // -1 on failure
}

std::vector<std::string> directory(const std::string& path) {
  std::vector<std::string> names;
  DIR* dir = opendir(path.c_str());  // nullptr on failure
  if (dir == nullptr) return names;
  while (const dirent* entry = readdir(dir)) {  // nullptr at the end
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  closedir(dir);  // -1 only for a bad stream: nothing to undo
  std::sort(names.begin(), names.end());
  return names;
}

// The USB device above a tty's sysfs device: the first ancestor that has
// an idVendor file.
std::string usb_device_dir(const std::string& tty) {
  std::string dir = canonical("/sys/class/tty/" + tty + "/device");
  for (int up = 0; up < 6 && dir.size() > 5; ++up) {
    if (exists(dir + "/idVendor")) return dir;
    dir = dir.substr(0, dir.find_last_of('/'));
  }
  return "";
}

// A serial-core port whose type is 0 has no UART behind it: the kernel
// registers ttyS0 to ttyS31 whether or not they exist.
bool is_real_serial_port(const std::string& tty) {
  if (!exists("/sys/class/tty/" + tty + "/device")) return false;
  const std::string type = first_line("/sys/class/tty/" + tty + "/type");
  return type.empty() || type != "0";
}

// Whether the path is the character device that sysfs lists under the
// tty's name: a plain file called ttyS0 is no serial port.
bool is_tty_device(const std::string& path, const std::string& tty) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) {
    return false;  // -1 on failure
  }
  const std::string numbers = first_line("/sys/class/tty/" + tty + "/dev");
  return numbers == std::to_string(major(status.st_rdev)) + ":" +
                        std::to_string(minor(status.st_rdev));
}

}  // namespace

PortFacts describe(const std::string& name) {
  PortFacts facts;
  facts.device = device_path(name, lookup);
  const std::string real = canonical(facts.device);
  facts.identity = real;
  if (real != facts.device) facts.details.push_back(real);
  const std::string tty = real.substr(real.find_last_of('/') + 1);
  struct stat status;
  const bool character_device = stat(real.c_str(), &status) == 0 &&
                                S_ISCHR(status.st_mode);  // -1 on failure
  if (!character_device) {
    // A file or a missing path: nothing of a port to tell.
    facts.not_serial = stat(real.c_str(), &status) == 0 &&
                       S_ISDIR(status.st_mode);  // -1 on failure
  } else if (not_serial_terminal(major(status.st_rdev),
                                 minor(status.st_rdev))) {
    facts.not_serial = true;
  } else if (real.rfind("/dev/pts/", 0) == 0) {
    facts.kind = PortKind::pseudo_terminal;
  } else if (const std::string usb = usb_device_dir(tty); !usb.empty()) {
    const std::string maker = first_line(usb + "/manufacturer");
    const std::string product = first_line(usb + "/product");
    facts.kind = PortKind::usb;
    facts.product = maker + (maker.empty() ? "" : " ") + product;
    std::string ids = "USB " + first_line(usb + "/idVendor") + ":" +
                      first_line(usb + "/idProduct");
    const std::string serial = first_line(usb + "/serial");
    if (!serial.empty()) ids += ", serial " + serial;
    facts.details.push_back(ids);
  } else if (!is_tty_device(real, tty)) {
    // A device node of another name or kind: not one sysfs describes.
  } else if (tty.rfind("ttyACM", 0) == 0) {
    facts.kind = PortKind::usb_acm;
  } else if (is_real_serial_port(tty)) {
    facts.kind = PortKind::serial;
    const std::string sys = "/sys/class/tty/" + tty + "/";
    const std::string uart =
        uart_detail(first_line(sys + "type"), first_line(sys + "port"),
                    first_line(sys + "irq"));
    if (!uart.empty()) facts.details.push_back(uart);
  }
  for (const std::string& id : directory("/dev/serial/by-id")) {
    const std::string path = "/dev/serial/by-id/" + id;
    if (canonical(path) == real) facts.details.push_back(path);
  }
  return facts;
}

std::vector<std::string> system_ports() {
  std::vector<std::string> names;
  std::vector<std::string> devices;  // canonical, to list each device once
  // The COMN settings first, by number, as the driver would use them.
  std::vector<unsigned> numbers;
  // The process's environment: never null, ended by a null entry.
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const char* equals = strchr(*entry, '=');
    if (equals == nullptr || equals[1] == '\0') continue;
    const std::string variable(*entry, static_cast<size_t>(equals - *entry));
    if (const unsigned number = com_variable_number(variable)) {
      numbers.push_back(number);
    }
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  // With COM1 unset the driver's com1: is the first serial-core port: the
  // scan lists it under the driver's name too, as the other modes show it.
  if (numbers.empty() || numbers.front() != 1) {
    const std::string real = canonical(device_path("com1:", lookup));
    const std::string tty = real.substr(real.find_last_of('/') + 1);
    if (is_real_serial_port(tty) && is_tty_device(real, tty)) {
      names.push_back("com1:");
      devices.push_back(real);
    }
  }
  for (unsigned number : numbers) {
    const std::string name = "com" + std::to_string(number) + ":";
    names.push_back(name);
    devices.push_back(canonical(device_path(name, lookup)));
  }
  for (const std::string& tty : directory("/sys/class/tty")) {
    if (!is_real_serial_port(tty)) continue;
    const std::string path = "/dev/" + tty;
    if (std::find(devices.begin(), devices.end(), canonical(path)) !=
        devices.end()) {
      continue;
    }
    names.push_back(path);
    devices.push_back(canonical(path));
  }
  return names;
}

std::vector<std::string> system_names_without_uart() {
  std::vector<std::string> names;
  for (const std::string& tty : directory("/sys/class/tty")) {
    if (exists("/sys/class/tty/" + tty + "/device") &&
        first_line("/sys/class/tty/" + tty + "/type") == "0") {
      names.push_back("/dev/" + tty);
    }
  }
  return names;
}

FailureFacts failure_facts(const std::string& name, OpenFailureKind kind) {
  FailureFacts facts;
  const std::string device = canonical(device_path(name, lookup));
  struct stat status;
  if (stat(device.c_str(), &status) != 0) return facts;  // -1 on failure
  if (kind == OpenFailureKind::permission) {
    group entry;
    group* found = nullptr;
    char buffer[4096];
    // 0 and found == nullptr when the group has no name.
    getgrgid_r(status.st_gid, &entry, buffer, sizeof buffer, &found);
    facts.group =
        found != nullptr ? found->gr_name : std::to_string(status.st_gid);
    facts.group_id = status.st_gid;
    facts.mode = status.st_mode & 07777;
  }
  if (kind != OpenFailureKind::held) return facts;
  // The lock holders, from /proc/locks: "1: FLOCK ADVISORY WRITE 1234
  // 00:19:5 0 EOF", the device as major:minor (hex):inode.
  char key[64];
  // Cuts the text to the buffer, which two bytes and a 64-bit number fit.
  snprintf(key, sizeof key, "%02x:%02x:%llu", major(status.st_dev),
           minor(status.st_dev),
           static_cast<unsigned long long>(status.st_ino));
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    char kind_text[16], mode[16], access[16], where[64];
    long pid = 0;
    // sscanf returns the number of fields read.
    if (sscanf(line.c_str(), "%*d: %15s %15s %15s %ld %63s", kind_text, mode,
               access, &pid, where) == 5 &&
        strcmp(where, key) == 0 && pid > 0) {
      const std::string comm =
          first_line("/proc/" + std::to_string(pid) + "/comm");
      facts.holders.push_back({comm.empty() ? "?" : comm, pid});
    }
  }
  return facts;
}

Readers other_readers(const std::string& name) {
  Readers readers;
  readers.all_seen = true;
  const std::string device = canonical(device_path(name, lookup));
  // -1 when there is no such device (ENOENT, ENOTDIR): nobody has it open,
  // and the walk through every process is spared. Another failure (a folder
  // this user cannot search) says nothing of the device: walk as before.
  struct stat status;
  if (stat(device.c_str(), &status) != 0 &&
      (errno == ENOENT || errno == ENOTDIR)) {
    return readers;
  }
  const std::string self = std::to_string(getpid());  // never fails
  DIR* proc = opendir("/proc");                       // nullptr on failure
  if (proc == nullptr) return {{}, false};
  while (const dirent* entry = readdir(proc)) {  // nullptr at the end
    // The walk takes seconds on a busy machine: a request to stop ends it,
    // the processes not yet seen unknown.
    if (port_stopped()) {
      readers.all_seen = false;
      break;
    }
    const std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos ||
        pid == self) {
      continue;
    }
    const std::string fds = "/proc/" + pid + "/fd";
    DIR* dir = opendir(fds.c_str());  // nullptr: another user's, or gone
    if (dir == nullptr) {
      if (errno == EACCES) readers.all_seen = false;
      continue;
    }
    bool reads = false;
    while (const dirent* fd = readdir(dir)) {
      if (fd->d_name[0] == '.') continue;
      char target[PATH_MAX];
      // -1 on failure; the length otherwise, without a terminating zero.
      const ssize_t length =
          readlink((fds + "/" + fd->d_name).c_str(), target, sizeof target - 1);
      if (length <= 0 || device.compare(0, std::string::npos, target,
                                        static_cast<size_t>(length)) != 0) {
        continue;
      }
      // "flags:\t0100002": a descriptor opened write-only takes no bytes.
      std::ifstream info("/proc/" + pid + "/fdinfo/" + fd->d_name);
      std::string field;
      std::string flags;
      while (info >> field && field != "flags:") {
      }
      info >> flags;
      // 0 for no number, which reads as read-only: a reader.
      const unsigned long mode = strtoul(flags.c_str(), nullptr, 8);
      if (flags.empty() || (mode & O_ACCMODE) != O_WRONLY) reads = true;
    }
    closedir(dir);  // -1 only for a bad stream
    if (reads) {
      const std::string comm = first_line("/proc/" + pid + "/comm");
      readers.processes.push_back(
          {comm.empty() ? "?" : comm, strtol(pid.c_str(), nullptr, 10)});
    }
  }
  closedir(proc);  // -1 only for a bad stream
  return readers;
}

Pointing pointing() { return Pointing::environment; }

std::string pointing_value(const std::string& name) {
  return describe(name).device;
}

}  // namespace ucommw32::ports
