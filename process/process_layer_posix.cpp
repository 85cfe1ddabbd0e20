// POSIX side of the process layer.
#include <errno.h>
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <limits>

#include "process/floating_point.h"
#include "process/process_layer.h"

namespace process {
namespace {

// errno values that have a plain counterpart in the output message table.
struct ErrnoCode {
  int error;
  uint32_t code;
};

constexpr ErrnoCode kErrnoCodes[] = {
    {ENOENT, 2}, {EMFILE, 4}, {EACCES, 5}, {EPERM, 5}, {ENOSPC, 101},
};

WriteResult failure_from_errno(int error) {
  for (const ErrnoCode& entry : kErrnoCodes) {
    if (entry.error == error) return {false, entry.code, true};
  }
  return {false, static_cast<uint32_t>(error), false};
}

// Whether standard output was closed when the process started.
bool stdout_missing = false;

// Puts /dev/null on descriptor fd when it is closed; true when it was.
bool fill_if_closed(int fd) {
  if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) return false;  // -1: errno
  // open takes the lowest free descriptor, which is fd as the lower ones
  // are filled first; -1 on failure leaves it closed, nothing better to do.
  const int null_fd = open("/dev/null", O_RDWR);
  if (null_fd >= 0 && null_fd != fd) close(null_fd);
  return true;
}

std::string base_name(std::string path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool fill_closed_standard_descriptors() {
  bool stdout_closed = false;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    const bool was_closed = fill_if_closed(fd);
    if (fd == STDOUT_FILENO) stdout_closed = was_closed;
  }
  return stdout_closed;
}

void start_up() {
  init_floating_point();
  stdout_missing = fill_closed_standard_descriptors();
  // A host that closed its pipe, or a file that may not grow, must not kill
  // the driver: the failed write is then met like any other.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

std::optional<std::string> system_command_line() { return std::nullopt; }

std::optional<std::string> environment_text(const char* variable) {
  // nullptr when it is not set; its bytes as they are, which a UTF-8
  // locale's paths are.
  const char* value = getenv(variable);
  if (value == nullptr || value[0] == '\0') return std::nullopt;
  return std::string(value);
}

char decimal_separator() {
  // Ask the environment's numeric locale without switching ours to it.
  locale_t user = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return '.';  // (locale_t)0: failure
  const char* radix = nl_langinfo_l(RADIXCHAR, user);
  const char separator =
      radix != nullptr && radix[0] != '\0' && radix[1] == '\0' ? radix[0] : '.';
  freelocale(user);
  return separator;
}

std::string program_file_name(const char* argv0) {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length > 0)
    return base_name(std::string(path, static_cast<size_t>(length)));
  if (argv0 != nullptr && argv0[0] != '\0') return base_name(argv0);
  return "tes2730";
}

bool stdout_is_character_device() {
  struct stat status;
  return fstat(STDOUT_FILENO, &status) == 0 && S_ISCHR(status.st_mode);
}

WriteResult write_stdout(const char* data, size_t size) {
  // The line has nowhere to go, as for a Windows program without an output
  // handle.
  if (stdout_missing) return failure_from_errno(EBADF);
  while (size > 0) {
    const ssize_t written = write(STDOUT_FILENO, data, size);  // -1: errno
    if (written < 0) {
      if (errno == EINTR) continue;
      return failure_from_errno(errno);
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return {true, 0, true};
}

}  // namespace process
