// The CSV reading log on POSIX.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "probe/log_file.h"

namespace probe::log_file {

namespace {

OpenProblem problem_of(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return OpenProblem::permission;
    case ENOENT:
    case ENOTDIR: return OpenProblem::no_folder;
    case EISDIR: return OpenProblem::not_plain_file;
    default: return OpenProblem::other;
  }
}

}  // namespace

Opened open_for_append(const std::string& path) {
  Opened opened;
  // O_APPEND: every row goes to the end, whoever else appends. -1 on
  // failure, the reason in errno.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    opened.problem = problem_of(errno);
    opened.system_code = static_cast<uint32_t>(errno);
    return opened;
  }
  struct stat status;
  if (fstat(fd, &status) != 0) {  // -1 on failure, the reason in errno
    opened.problem = OpenProblem::other;
    opened.system_code = static_cast<uint32_t>(errno);
    ::close(fd);
    return opened;
  }
  if (!S_ISREG(status.st_mode)) {
    // A terminal or a pipe takes no header check and no fsync; only a
    // plain file is a log.
    opened.problem = OpenProblem::not_plain_file;
    ::close(fd);
    return opened;
  }
  opened.file = fd;
  opened.empty = status.st_size == 0;
  return opened;
}

bool append(Handle file, std::string_view bytes) {
  const int fd = static_cast<int>(file);
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());  // -1
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return fsync(fd) == 0;  // -1 on failure
}

void close(Handle file) {
  if (file != kNoFile) ::close(static_cast<int>(file));
}

}  // namespace probe::log_file
