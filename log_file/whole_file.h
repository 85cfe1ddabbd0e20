// A file read or written whole, by its UTF-8 path, one file per platform:
// the log that --plot draws, the figure it writes.
#ifndef LOG_FILE_WHOLE_FILE_H_
#define LOG_FILE_WHOLE_FILE_H_

#include <optional>
#include <string>
#include <string_view>

#include "log_file/log_file.h"

namespace whole_file {

struct Read {
  std::optional<std::string> bytes;  // nothing when it cannot be read
  log_file::Opened failure;          // why not; its file is never open
};

/// The file's bytes, or why they cannot be had: it cannot be opened, or
/// read (a folder on POSIX, a disk that fails).
Read read(const std::string& path);

struct Written {
  log_file::Opened open_failure;    // problem none when it opened
  log_file::Outcome write_failure;  // ok when every byte reached the file
  bool ok() const {
    return open_failure.problem == log_file::OpenProblem::none &&
           write_failure.ok();
  }
};

/// The bytes as the file's whole content, created or emptied first; why
/// not when it cannot be opened, written or closed.
Written write(const std::string& path, std::string_view bytes);

}  // namespace whole_file

#endif  // LOG_FILE_WHOLE_FILE_H_
