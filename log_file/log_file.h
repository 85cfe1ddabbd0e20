// A file that grows by whole rows, one file per platform: appended to,
// each row whole on the disk before the next, or not there at all (the
// reading log of the probe and of the driver).
#ifndef LOG_FILE_LOG_FILE_H_
#define LOG_FILE_LOG_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace log_file {

using Handle = intptr_t;
constexpr Handle kNoFile = -1;

enum class OpenProblem {
  none,
  permission,      // the system refused access
  no_folder,       // a folder of the path does not exist
  no_file,         // the file to read does not exist
  not_plain_file,  // a folder, a device, a pipe...
  in_use,          // another program has it open and keeps writers out
  other,
};

struct Opened {
  Handle file = kNoFile;
  OpenProblem problem = OpenProblem::none;
  uint32_t system_code = 0;  // errno or GetLastError; 0 when none
};

/// Opens (or creates) the file at this UTF-8 path for appending; kNoFile
/// and the reason when it cannot. What is not a plain file is refused
/// without waiting on it (a pipe with no reader) and, where the system
/// tells beforehand, without opening it (a serial port).
Opened open_for_append(const std::string& path);

enum class WriteProblem {
  none,
  disk_full,  // ENOSPC, ERROR_DISK_FULL
  too_large,  // the file's size limit: EFBIG (ulimit -f), ERROR_FILE_TOO_LARGE
  other,
};

struct Outcome {
  WriteProblem problem = WriteProblem::none;
  uint32_t system_code = 0;
  bool ok() const { return problem == WriteProblem::none; }
};

/// Why the system refused to open the file at this path, from its code
/// (errno or GetLastError), for a file to read or written whole too.
OpenProblem open_problem_of(uint32_t system_code, const std::string& path);

/// What a failed write's code (errno or GetLastError) means.
Outcome write_outcome_of(uint32_t system_code);

/// Keeps every other writer of rows (a watch, a run of the driver) from
/// appending until unlock(), waiting for the one that has the lock, so
/// that what the file holds, and where a row begins, is known.
Outcome lock(Handle file);
void unlock(Handle file);

/// What the file holds: its size, its first bytes and its last ones.
struct Contents {
  Outcome outcome;
  uint64_t size = 0;
  std::string head;  // up to head_limit bytes
  std::string tail;  // the last tail_limit bytes, or all of a smaller file
};
Contents contents(Handle file, size_t head_limit, size_t tail_limit);

/// Cuts the file back to this size, under the caller's lock.
Outcome cut_back(Handle file, uint64_t size);

/// Appends the bytes, under the caller's lock, and has them reach the
/// disk. On a short or failed write, or when they do not reach the disk,
/// the file is cut back to where they began: whole or not at all.
Outcome append(Handle file, std::string_view bytes);

void close(Handle file);

}  // namespace log_file

#endif  // LOG_FILE_LOG_FILE_H_
