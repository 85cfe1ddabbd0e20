// The CSV reading log on disk, one file per platform: appended to, each
// row on the disk before the next reading.
#ifndef PROBE_LOG_FILE_H_
#define PROBE_LOG_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace probe::log_file {

using Handle = intptr_t;
constexpr Handle kNoFile = -1;

enum class OpenProblem {
  none,
  permission,      // the system refused access
  no_folder,       // a folder of the path does not exist
  not_plain_file,  // a folder, a device, a pipe...
  other,
};

struct Opened {
  Handle file = kNoFile;
  bool empty = false;  // it holds nothing yet
  OpenProblem problem = OpenProblem::none;
  uint32_t system_code = 0;  // errno or GetLastError; 0 when none
};

/// Opens (or creates) the file at this UTF-8 path for appending; kNoFile
/// and the reason when it cannot.
Opened open_for_append(const std::string& path);

/// Appends the bytes and has them reach the disk; false when they did not.
bool append(Handle file, std::string_view bytes);

void close(Handle file);

}  // namespace probe::log_file

#endif  // PROBE_LOG_FILE_H_
