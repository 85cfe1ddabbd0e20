// The whole-row file on POSIX.
#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "log_file/log_file.h"

namespace log_file {

namespace {

Opened refused(OpenProblem problem, int error) {
  Opened opened;
  opened.problem = problem;
  opened.system_code = static_cast<uint32_t>(error);
  return opened;
}

}  // namespace

OpenProblem open_problem_of(uint32_t system_code, const std::string&) {
  switch (system_code) {
    case EACCES:
    case EPERM: return OpenProblem::permission;
    case ENOENT:
    case ENOTDIR: return OpenProblem::no_folder;
    case EISDIR:
    case ENXIO:  // a socket, or a device with nothing behind it
      return OpenProblem::not_plain_file;
    default: return OpenProblem::other;
  }
}

Outcome write_outcome_of(uint32_t system_code) {
  Outcome outcome;
  outcome.system_code = system_code;
  switch (system_code) {
    case ENOSPC:
    case EDQUOT: outcome.problem = WriteProblem::disk_full; break;
    case EFBIG: outcome.problem = WriteProblem::too_large; break;
    default: outcome.problem = WriteProblem::other; break;
  }
  return outcome;
}

Opened open_for_append(const std::string& path) {
  // A device is never opened: opening one may act on it (a serial port
  // raises DTR). -1 on failure, the reason in errno; a missing file is
  // for open() to create.
  struct stat before;
  if (stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
    return refused(OpenProblem::not_plain_file,
                   S_ISDIR(before.st_mode) ? EISDIR : 0);
  }
  // O_APPEND: every row goes to the end, whoever else appends. O_RDWR, to
  // read the header. O_NONBLOCK: a FIFO put there since does not block the
  // open; O_NOCTTY: nor does a terminal become ours. -1 on failure, the
  // reason in errno.
  const int fd = ::open(
      path.c_str(),
      O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return refused(open_problem_of(errno, path), errno);
  struct stat status;
  if (fstat(fd, &status) != 0) {  // -1 on failure, the reason in errno
    const int error = errno;
    ::close(fd);
    return refused(OpenProblem::other, error);
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(fd);
    return refused(OpenProblem::not_plain_file, 0);
  }
  // A plain file never blocks; the flag goes, all the same. -1 on failure.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  Opened opened;
  opened.file = fd;
  return opened;
}

Outcome lock(Handle file) {
  // -1 on failure, the reason in errno; a signal may cut the wait short.
  while (flock(static_cast<int>(file), LOCK_EX) != 0) {
    if (errno != EINTR) return write_outcome_of(errno);
  }
  return {};
}

void unlock(Handle file) { flock(static_cast<int>(file), LOCK_UN); }

namespace {

// Reads up to limit bytes from offset into text; false on failure, the
// reason in errno.
bool read_at(int fd, uint64_t offset, size_t limit, std::string& text) {
  text.resize(limit);
  size_t have = 0;
  while (have < limit) {
    // pread ignores O_APPEND's offset; -1 on failure, 0 at the end.
    const ssize_t got = pread(fd, text.data() + have, limit - have,
                              static_cast<off_t>(offset + have));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    have += static_cast<size_t>(got);
  }
  text.resize(have);
  return true;
}

}  // namespace

Contents contents(Handle file, size_t head_limit, size_t tail_limit) {
  const int fd = static_cast<int>(file);
  Contents found;
  struct stat status;
  if (fstat(fd, &status) != 0) {  // -1 on failure
    found.outcome = write_outcome_of(errno);
    return found;
  }
  found.size = static_cast<uint64_t>(status.st_size);
  const uint64_t tail_start =
      found.size > tail_limit ? found.size - tail_limit : 0;
  if (!read_at(fd, 0, head_limit, found.head) ||
      !read_at(fd, tail_start, static_cast<size_t>(found.size - tail_start),
               found.tail)) {
    found.outcome = write_outcome_of(errno);
  }
  return found;
}

Outcome cut_back(Handle file, uint64_t size) {
  // -1 on failure, the reason in errno.
  if (ftruncate(static_cast<int>(file), static_cast<off_t>(size)) != 0) {
    return write_outcome_of(errno);
  }
  return {};
}

Outcome append(Handle file, std::string_view bytes) {
  const int fd = static_cast<int>(file);
  struct stat status;
  if (fstat(fd, &status) != 0) return write_outcome_of(errno);  // -1 on failure
  // Under the lock nobody else appends: the row begins at today's end.
  const off_t start = status.st_size;
  Outcome outcome;
  while (!bytes.empty()) {
    // -1 on failure; fewer bytes than asked when the disk or the file's
    // size limit (SIGXFSZ is ignored at start-up) leaves no more room.
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      outcome = write_outcome_of(errno);
      break;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  if (outcome.ok() && fsync(fd) != 0) outcome = write_outcome_of(errno);  // -1
  // The part of the row that was written goes: -1 on failure, when what
  // remains cannot be helped.
  if (!outcome.ok()) (void)!ftruncate(fd, start);
  return outcome;
}

void close(Handle file) {
  if (file != kNoFile) ::close(static_cast<int>(file));
}

}  // namespace log_file
